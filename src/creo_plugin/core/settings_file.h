// The settings file "zelvane8_plugin_settings.xml": nine elements under one
// root, read and written with tinyxml2.
#pragma once

#include "core/plugin_settings.h"

#include <string>

// "zelvane8_plugin_settings.xml": a relative name, so the file follows the
// host's current working directory.
std::string settingsFileName();

// Overwrites each setting the file supplies; a missing, unreadable or
// malformed file, or one larger than 1 MiB, leaves every setting as it is.
// Returns false in that case. A path text longer than the 1023 characters its
// field holds counts as missing.
bool readSettingsFile(const std::string& fileName, PluginSettings& settings);

// The same for the file's content.
bool parseSettingsText(const std::string& content, PluginSettings& settings);

// The file's content for the settings: the declaration, the root and the nine
// elements.
std::string settingsText(const PluginSettings& settings);

// Writes all nine settings into a temporary file beside fileName and moves it
// over fileName, so an interrupted save leaves the old file whole. Returns
// false (and leaves the old file) when any step fails.
bool writeSettingsFile(const std::string& fileName, const PluginSettings& settings);
