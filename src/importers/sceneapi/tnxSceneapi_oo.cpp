/*
 * Implements the scene client over one tnxScene_api pointer that the LightFactory supplies. Most
 * calls forward to that interface and do nothing, or return false, when the factory gave none.
 * Each typed setParameter overload picks a ValueKind and passes a pointer through forward. The
 * vector overloads first go through forwardArray, which wraps the data pointer and a 32-bit count
 * in an ArrayValue and adds the array bit to the kind. The id and shader counters restart on each
 * attach, and nextId also hands every new id to the interface.
 */
#include "tnxSceneapi_oo.h"

#include "LightFactory.h"
#include "LightNode.h"

#include <limits>
#include <stdexcept>

namespace tnx {

namespace {

constexpr int kVersionMajor = 10;
constexpr int kVersionMinor = 2;
constexpr int kVersionPatch = 23;
constexpr const char* kBuildStamp = "Mon Nov 11 11:29:17 2019";
constexpr int kSceneFormatVersion = 9;

std::string banner()
{
    return "Zelvane SceneApi oo " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionPatch) + "  (built " + kBuildStamp + ")";
}

}  // namespace

tnxSceneapi_oo::tnxSceneapi_oo(LightFactory& source) : scene(nullptr), factory(source), lastShaderId(0), lastId(0)
{
    // attach stores the interface and resets both counters, so the first nextId and the first
    // beginShader each return 1.
    attach(factory.openScene());
    // Without an interface the object is still usable but does nothing; each later call that would
    // reach the interface checks for null first.
    if (!scene) {
        return;
    }
    // The interface is attached before the preamble, so anything the factory writes through this
    // client reaches it, and it comes before the banner and the format version.
    factory.writePreamble(*this);
    scene->printMessage(banner().c_str());
    scene->setVersion(kSceneFormatVersion);
}

tnxSceneapi_oo::~tnxSceneapi_oo() = default;

int tnxSceneapi_oo::attach(tnxScene_api* sceneInterface)
{
    scene = sceneInterface;
    lastShaderId = 0;
    lastId = 0;
    return 0;
}

int tnxSceneapi_oo::nextId()
{
    ++lastId;
    if (scene) {
        // The id is counted even without an interface, so numbering is the same either way; the
        // interface receives it as unsigned.
        scene->setId(static_cast<unsigned>(lastId));
    }
    return lastId;
}

void tnxSceneapi_oo::addNode(LightNode* node)
{
    // Nodes write straight to the interface; without one there is nowhere to go.
    if (node && scene) {
        // The node gets this client rather than the raw interface, so its output passes through
        // the same kind selection and counters.
        node->emit(this);
    }
}

void tnxSceneapi_oo::reportProgress(const std::string& text, float fraction)
{
    if (scene) {
        scene->reportProgress(text.c_str(), fraction);
    }
}

bool tnxSceneapi_oo::beginGroup(const std::string& name)
{
    return scene ? scene->beginGroup(name.c_str(), true) : false;
}

void tnxSceneapi_oo::endGroup()
{
    if (scene) {
        scene->endGroup();
    }
}

int tnxSceneapi_oo::beginShader(const std::string& type)
{
    // As with nextId, the counter moves even without an interface, so returned shader ids stay
    // consecutive.
    ++lastShaderId;
    if (scene) {
        scene->beginShaderWithId(type.c_str(), lastShaderId);
    }
    return lastShaderId;
}

void tnxSceneapi_oo::endShader()
{
    if (scene) {
        scene->endShader();
    }
}

void tnxSceneapi_oo::setParameter(const std::string&, const char*)
{
    throw std::invalid_argument("const char * are deprecated");
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const std::string& value)
{
    return forward(name, ValueKinds::kString, value.c_str());
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const float (&value)[3])
{
    return forward(name, ValueKinds::kFloat3, value);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const double (&value)[3])
{
    return forward(name, ValueKinds::kDouble3, value);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, double value)
{
    // Scalars pass the address of the by-value parameter, so that pointer is valid only until this
    // call returns.
    return forward(name, ValueKinds::kDouble, &value);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, float value)
{
    return forward(name, ValueKinds::kFloat, &value);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, int value)
{
    return forward(name, ValueKinds::kInt, &value);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, bool value)
{
    // A bool travels as a 32-bit 1 or 0 under kBool, never as a C++ bool of unspecified size.
    const int32_t asInt = value ? 1 : 0;
    return forward(name, ValueKinds::kBool, &asInt);
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const std::vector<Matrix4x4>& matrices)
{
    return forwardArray(name, ValueKinds::kMatrix, matrices, matrices.size());
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const std::vector<int>& values)
{
    return forwardArray(name, ValueKinds::kInt, values, values.size());
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const std::vector<float>& values)
{
    return forwardArray(name, ValueKinds::kFloat, values, values.size());
}

bool tnxSceneapi_oo::setParameter(const std::string& name, const std::vector<double>& values)
{
    return forwardArray(name, ValueKinds::kDouble, values, values.size());
}

// Example: 7 floats give a count of 2 points, covering the first 6 floats.
bool tnxSceneapi_oo::setParameter(const std::string& name, const Float3Vector& points)
{
    // A trailing partial point is not passed on.
    return forwardArray(name, ValueKinds::kFloat3, points, points.size() / 3);
}

// The one-argument form is transform(matrix, false): it goes to the interface's transform, not
// setTransform.
void tnxSceneapi_oo::transform(const double* matrix) { transform(matrix, false); }

void tnxSceneapi_oo::transform(const double* matrix, bool set)
{
    if (!scene) {
        return;
    }
    if (set) {
        scene->setTransform(matrix);
    } else {
        scene->transform(matrix);
    }
}

void tnxSceneapi_oo::setFlags(unsigned flags)
{
    if (scene) {
        scene->setFlags(flags);
    }
}

tnxScene_api* tnxSceneapi_oo::sceneInterface() const { return scene; }

bool tnxSceneapi_oo::forward(const std::string& name, ValueKind kind, const void* value)
{
    // This is the single point where every setParameter overload reaches the interface; the result
    // is the interface's own answer, or false without one.
    return scene ? scene->setParameter(name.c_str(), kind, value) : false;
}

template <typename T>
bool tnxSceneapi_oo::forwardArray(const std::string& name, ValueKind kind, const std::vector<T>& values, size_t count)
{
    // The interface counts in a 32-bit int; a larger array cannot be described.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        // Throwing here keeps a count that is too large from being truncated silently by the cast
        // below.
        throw std::length_error("array too large for the scene interface: " + name);
    }
    // The count is in elements of T: whole matrices of 16 contiguous doubles each, or points for a
    // Float3Vector, not single numbers.
    const ArrayValue array{values.data(), static_cast<int32_t>(count)};
    return forward(name, kind | ValueKinds::kArrayBit, &array);
}

}  // namespace tnx
