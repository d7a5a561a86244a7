// The example scene as the scene-file writer writes it with indentation: a
// group holding a camera and an object with triangles and a material. The
// writer's tests expect these bytes and the reader's tests read them, so the
// two agree on one text.
#pragma once

#include <string>

namespace examplescene {

// Up to the geometry's parameters.
constexpr const char* kHead = "\n"
                              "group \"asm\" {\n"
                              " flags 32768\n"
                              " \n"
                              " camera \"view\" {\n"
                              "  projection \"orthographic\"\n"
                              " }\n"
                              " object \"part\" {\n"
                              "  geometry \"triangles\" {\n";

// The geometry's parameters as text arrays.
constexpr const char* kTextArrays = "   \"vertices\" [ 0 0 0,1 0 0,0 1 0 ] ,\n"
                                    "   \"triangles\" [ 0,1,2 ] ,\n";

// From the end of the geometry on.
constexpr const char* kTail = "  }\n"
                              "  material \"color\" {\n"
                              "   surface    \"tnx_diffuse\" {\n"
                              "    \"diffuse\" 0.5 0.5 0.5,\n"
                              "   }   \n"
                              "  }\n"
                              " }\n"
                              " transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                              "}\n";

inline std::string withTextArrays() { return std::string(kHead) + kTextArrays + kTail; }

}  // namespace examplescene
