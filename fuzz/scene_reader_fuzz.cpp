// The scene reader: malformed input raises ParseError, never anything worse,
// and the reader never reads outside the given bytes.
#include "fuzz_input.h"

#include "scene_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const scenereader::Scene scene = scenereader::parseBytes(reinterpret_cast<const char*>(data), size);
        (void)scene.version();
    } catch (const scenereader::ParseError&) {
    } catch (const scenereader::QueryError&) {
    }
    return 0;
}
