// The scene interface: every scene statement of the system goes through it.
//
// Zelvane's live library implements the same interface, so the order of the
// virtual operations below is a binary contract: never reorder, insert or
// remove one, including the reserved ones.
#pragma once

#include <cstdint>

// Value type of a named parameter or of a streamed array element.
// Adding kindArrayBit makes an array of the kind; the value then points to
// an ArrayValue.
typedef unsigned ValueKind;

namespace ValueKinds {
constexpr ValueKind kFloat3 = 1;
constexpr ValueKind kFloat4 = 2;
constexpr ValueKind kFloat = 3;
constexpr ValueKind kDouble = 4;
constexpr ValueKind kDouble3 = 5;
constexpr ValueKind kInt = 6;
constexpr ValueKind kBool = 7;
constexpr ValueKind kMatrix = 9;
constexpr ValueKind kString = 10;
constexpr ValueKind kStringPtr = 13;
constexpr ValueKind kFloat2 = 14;
constexpr ValueKind kWindow = 15;
constexpr ValueKind kInt2 = 16;
constexpr ValueKind kInt3 = 17;
constexpr ValueKind kInt4 = 18;
constexpr ValueKind kInt23 = 23;
constexpr ValueKind kTextBlob = 0x10000;
constexpr ValueKind kArrayBit = 0x8000;
}  // namespace ValueKinds

// The value of an array kind: elements lie one after another in the layout of
// the scalar kind. Float3 arrays count points, "uv_tex" counts floats,
// matrix arrays count matrices.
struct ArrayValue {
    const void* data;
    int32_t count;
};

// Captured shader text. Opaque to callers: the implementation that produced
// a blob owns it and is the only one it is handed back to.
struct TextBlob;

// Role code of assignShaderText and assignShaderId.
typedef int ShaderRole;
namespace ShaderRoles {
constexpr ShaderRole kSurface = 0;
constexpr ShaderRole kShadow = 1;
constexpr ShaderRole kVolume = 2;
constexpr ShaderRole kReflectionMap = 3;
}  // namespace ShaderRoles

// Flag word given to setFlags right after a group begins.
namespace GroupFlags {
constexpr unsigned kModelGeometry = 0x400;
constexpr unsigned kNurbsMaterial = 0x10400;
constexpr unsigned kSubAssembly = 0x8000;
}  // namespace GroupFlags

// Option word of setWriteOptions.
namespace WriteOptions {
constexpr unsigned kBinaryArrays = 0x2;
constexpr unsigned kNoIndent = 0x400000;
constexpr unsigned kInitial = 0x400001;
}  // namespace WriteOptions

class tnxScene_api {
public:
    virtual ~tnxScene_api() {}
    virtual void reservedOp1() = 0;
    virtual bool connectLive(const char* host, int port, int option);
    virtual bool disconnectLive();
    virtual bool reservedOp4();
    virtual bool beginGroup(const char* name, bool placed) = 0;
    virtual void endGroup() = 0;
    virtual bool beginObject(const char* name, bool placed) = 0;
    virtual void endObject() = 0;
    virtual bool beginGeometry(const char* kind) = 0;
    virtual void endGeometry() = 0;
    virtual bool beginAnimation(const char* kind, const char* name) = 0;
    virtual int endAnimation() = 0;
    virtual bool beginLoad(const char* module) = 0;
    virtual void endLoad() = 0;
    virtual bool beginOptions() = 0;
    virtual void endOptions() = 0;
    virtual bool beginCamera(const char* name) = 0;
    virtual void endCamera() = 0;
    virtual bool beginImage() = 0;
    virtual void endImage() = 0;
    virtual bool beginOutput(const char* first, const char* second, const char* third) = 0;
    virtual void endOutput() = 0;
    virtual bool beginLight(const char* name) = 0;
    virtual void endLight() = 0;
    virtual bool beginAccel(const char* name) = 0;
    virtual void endAccel() = 0;
    virtual void transform(const double* matrix) = 0;
    virtual void setTransform(const double* matrix) = 0;
    virtual void scale(const double& x, const double& y, const double& z) = 0;
    virtual void rotate(const double& x, const double& y, const double& z) = 0;
    virtual void translate(const double& x, const double& y, const double& z) = 0;
    virtual bool beginMatrix(const char* name) = 0;
    virtual void endMatrix() = 0;
    virtual bool beginMaterial(const char* name, bool placed) = 0;
    virtual bool useMaterial(const char* name) = 0;
    virtual void endMaterial() = 0;
    virtual void assignShaderText(int role, TextBlob* blob) = 0;
    virtual void assignShaderId(int role, int id) = 0;
    virtual bool beginShader(const char* name, const char* type) = 0;
    virtual bool beginShaderWithId(const char* type, int id) = 0;
    virtual void endShader() = 0;
    virtual TextBlob* shaderText() = 0;
    virtual void pushShaderText() = 0;
    virtual void popShaderText() = 0;
    virtual bool setParameter(const char* name, unsigned kind, const void* value) = 0;
    virtual bool linkShaderId(const char* name, int id) = 0;
    virtual bool linkShaderText(const char* name, TextBlob* blob) = 0;
    virtual bool beginArray(const char* name) = 0;
    virtual void endArray() = 0;
    virtual void addArrayElement(unsigned kind, const void* value) = 0;
    virtual int reservedQuery51() = 0;
    virtual int reservedQuery52() = 0;
    virtual int reservedQuery53() = 0;
    virtual void setAttribute(const char* name, const char* value) = 0;
    virtual void printText(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        = 0;
    virtual void setWriteOptions(unsigned options) = 0;
    virtual void setVersion(int version) = 0;
    virtual void reservedOp58() = 0;
    virtual void reportProgress(const char* text, float fraction) = 0;
    virtual void setIcon(const unsigned char* bytes, int length) = 0;
    virtual void binaryValue(const char* name, const unsigned char* bytes, int length) = 0;
    virtual void setId(unsigned id) = 0;
    virtual void setFlags(unsigned flags) = 0;
    virtual bool reservedOp64() = 0;
    virtual bool requestRender() = 0;
    virtual void printMessage(const char* text) = 0;
    virtual void printError(const char* text) = 0;
};
