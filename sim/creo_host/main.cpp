// creo_host: runs the plug-in in the simulated Creo host.
//
//   creo_host [--plugin LIB] [--app DIR] [--model FIXTURE.xml] [--script SCRIPT]
//             --run COMMAND [--run COMMAND ...] [--quiet]
//
// Loads the plug-in, starts it, runs the commands in order, ends it, and
// prints the transcript (what a user would have seen and done). Exit status:
// 0 when everything ran cleanly, 1 for bad arguments or inputs, 2 when the
// plug-in does not start, 3 when a command is missing or fails, 4 when the
// plug-in misused the host or the script could not be played out.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "creo_host.h"

#ifndef ZV_DEFAULT_PLUGIN
#define ZV_DEFAULT_PLUGIN ""
#endif
#ifndef ZV_DEFAULT_APP_FOLDER
#define ZV_DEFAULT_APP_FOLDER "."
#endif

namespace {

int usage(const char* message)
{
    std::fprintf(stderr, "creo_host: %s\n", message);
    std::fprintf(stderr, "usage: creo_host [--plugin LIB] [--app DIR] [--model FIXTURE.xml] [--script SCRIPT]\n"
                         "                 --run COMMAND [--run COMMAND ...] [--quiet]\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string plugin = ZV_DEFAULT_PLUGIN;
    std::string app = ZV_DEFAULT_APP_FOLDER;
    std::string model, script;
    std::vector<std::string> commands;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--quiet") {
            quiet = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage(("missing value for " + option).c_str());
        std::string value = argv[++i];
        if (option == "--plugin")
            plugin = value;
        else if (option == "--app")
            app = value;
        else if (option == "--model")
            model = value;
        else if (option == "--script")
            script = value;
        else if (option == "--run")
            commands.push_back(value);
        else
            return usage(("unknown option " + option).c_str());
    }
    if (plugin.empty())
        return usage("no plug-in given");
    if (commands.empty())
        return usage("no command to run");

    int status = 0;
    std::vector<std::string> transcript, errors, unused;
    try {
        sim::CreoHost host(plugin, app);
        if (!model.empty())
            host.loadModel(model);
        if (!script.empty()) {
            std::string error;
            if (!host.script().load(script, error))
                return usage(error.c_str());
        }
        if (host.initialize() != 0) {
            status = 2;
        } else {
            for (const std::string& command : commands) {
                if (host.runCommand(command) != 0) {
                    status = 3;
                    break;
                }
            }
        }
        host.terminate();
        transcript = host.transcript();
        errors = host.errors();
        unused = host.script().unused();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "creo_host: %s\n", e.what());
        return 1;
    }
    if (!quiet)
        for (const std::string& line : transcript)
            std::printf("%s\n", line.c_str());
    for (const std::string& line : unused)
        std::fprintf(stderr, "creo_host: script not used: %s\n", line.c_str());
    for (const std::string& line : errors)
        std::fprintf(stderr, "creo_host: %s\n", line.c_str());
    if (status == 0 && !errors.empty())
        status = 4;
    return status;
}
