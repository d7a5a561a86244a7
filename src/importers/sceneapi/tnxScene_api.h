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

// Every begin operation opens a block that its end operation closes; callers
// balance the pairs, inner blocks first. A begin answers false, writing
// nothing, when it refuses the block. No operation throws.
class tnxScene_api {
public:
    // Destroys the implementation; the text blobs it produced die with it.
    virtual ~tnxScene_api() {}
    // Reserved slot; never called.
    virtual void reservedOp1() = 0;
    // Connects a live implementation to a running Zelvane; true on success (the base: false).
    virtual bool connectLive(const char* host, int port, int option);
    // Ends the live connection (the base: false; the result is not read).
    virtual bool disconnectLive();
    // Reserved slot; never called (the base: false).
    virtual bool reservedOp4();
    // Opens a group block; placed false writes a definition instead of a placed group.
    virtual bool beginGroup(const char* name, bool placed) = 0;
    // Closes the innermost group block.
    virtual void endGroup() = 0;
    // Opens an object block; placed false writes a definition instead of a placed object.
    virtual bool beginObject(const char* name, bool placed) = 0;
    // Closes the innermost object block.
    virtual void endObject() = 0;
    // Opens a geometry block of the kind ("triangles", "nurbs") inside an object.
    virtual bool beginGeometry(const char* kind) = 0;
    // Closes the geometry block.
    virtual void endGeometry() = 0;
    // Opens an animation block of the kind ("fbx_animation") for the named node.
    virtual bool beginAnimation(const char* kind, const char* name) = 0;
    // Closes the animation block.
    virtual int endAnimation() = 0;
    // Opens a load block for the module (the import options).
    virtual bool beginLoad(const char* module) = 0;
    // Closes the load block.
    virtual void endLoad() = 0;
    // Opens the top-level options block.
    virtual bool beginOptions() = 0;
    // Closes the options block.
    virtual void endOptions() = 0;
    // Opens a top-level camera block; the name may be null.
    virtual bool beginCamera(const char* name) = 0;
    // Closes the camera block.
    virtual void endCamera() = 0;
    // Opens the top-level image block.
    virtual bool beginImage() = 0;
    // Closes the image block.
    virtual void endImage() = 0;
    // Opens an output block described by three texts.
    virtual bool beginOutput(const char* first, const char* second, const char* third) = 0;
    // Closes the output block.
    virtual void endOutput() = 0;
    // Opens a light block of the given name.
    virtual bool beginLight(const char* name) = 0;
    // Closes the light block.
    virtual void endLight() = 0;
    // Opens an acceleration block of the given name.
    virtual bool beginAccel(const char* name) = 0;
    // Closes the acceleration block.
    virtual void endAccel() = 0;
    // Places the enclosing group or object with a 4x4 matrix (16 doubles, row by row).
    virtual void transform(const double* matrix) = 0;
    // The same matrix as transform, for callers that ask for a set transform.
    virtual void setTransform(const double* matrix) = 0;
    // Scales the enclosing group or object by x, y and z.
    virtual void scale(const double& x, const double& y, const double& z) = 0;
    // Rotates the enclosing group or object by x, y and z.
    virtual void rotate(const double& x, const double& y, const double& z) = 0;
    // Moves the enclosing group or object by x, y and z.
    virtual void translate(const double& x, const double& y, const double& z) = 0;
    // Opens a named matrix block.
    virtual bool beginMatrix(const char* name) = 0;
    // Closes the matrix block.
    virtual void endMatrix() = 0;
    // Opens a material block; placed false writes a definition instead.
    virtual bool beginMaterial(const char* name, bool placed) = 0;
    // Refers to a material defined before by its name.
    virtual bool useMaterial(const char* name) = 0;
    // Closes the material block.
    virtual void endMaterial() = 0;
    // Gives the current material a captured shader (blob) in the role (ShaderRole).
    virtual void assignShaderText(int role, TextBlob* blob) = 0;
    // Gives the current material the numbered shader in the role (ShaderRole).
    virtual void assignShaderId(int role, int id) = 0;
    // Opens a named shader of the type; a null name starts capturing it into a new TextBlob.
    virtual bool beginShader(const char* name, const char* type) = 0;
    // Opens a shader of the type that later statements refer to by its number.
    virtual bool beginShaderWithId(const char* type, int id) = 0;
    // Closes the shader block, ending a capture.
    virtual void endShader() = 0;
    // The blob of the capture last begun, the same before and right after its endShader.
    virtual TextBlob* shaderText() = 0;
    // Saves the current blob.
    virtual void pushShaderText() = 0;
    // Makes the last saved blob current again.
    virtual void popShaderText() = 0;
    // Writes one named value of the kind (ValueKind) into the innermost block; read during the call only.
    virtual bool setParameter(const char* name, unsigned kind, const void* value) = 0;
    // Links the numbered shader under the name inside the current shader.
    virtual bool linkShaderId(const char* name, int id) = 0;
    // Links a captured shader (blob) under the name inside the current shader.
    virtual bool linkShaderText(const char* name, TextBlob* blob) = 0;
    // Starts a streamed array parameter of the name.
    virtual bool beginArray(const char* name) = 0;
    // Ends the streamed array.
    virtual void endArray() = 0;
    // Appends one element of a scalar kind (ValueKind, no array bit) to the streamed array.
    virtual void addArrayElement(unsigned kind, const void* value) = 0;
    // Reserved slot; never called.
    virtual int reservedQuery51() = 0;
    // Reserved slot; never called.
    virtual int reservedQuery52() = 0;
    // Reserved slot; never called.
    virtual int reservedQuery53() = 0;
    // Writes a named text attribute.
    virtual void setAttribute(const char* name, const char* value) = 0;
    // Writes formatted text (printf format and arguments), as the file header.
    virtual void printText(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        = 0;
    // Sets the option word (WriteOptions): binary arrays, indentation.
    virtual void setWriteOptions(unsigned options) = 0;
    // Writes the scene format version.
    virtual void setVersion(int version) = 0;
    // Reserved slot; never called.
    virtual void reservedOp58() = 0;
    // Reports progress: a text and the fraction done.
    virtual void reportProgress(const char* text, float fraction) = 0;
    // Gives the scene an icon image of length bytes.
    virtual void setIcon(const unsigned char* bytes, int length) = 0;
    // Writes a named value of length raw bytes.
    virtual void binaryValue(const char* name, const unsigned char* bytes, int length) = 0;
    // Gives the element just begun its id (the scene client numbers objects 1, 2, 3, ...).
    virtual void setId(unsigned id) = 0;
    // Gives the group just begun its flag word (GroupFlags).
    virtual void setFlags(unsigned flags) = 0;
    // Reserved slot; never called.
    virtual bool reservedOp64() = 0;
    // Asks the receiver to render the scene; true when it accepts.
    virtual bool requestRender() = 0;
    // Writes a message line.
    virtual void printMessage(const char* text) = 0;
    // Writes an error line.
    virtual void printError(const char* text) = 0;
};
