// The scene client: a thin object-oriented layer over one scene interface.
// It numbers ids and shaders, chooses the value kind for typed parameters,
// writes scene nodes and hands out the raw interface for everything else.
#pragma once

#include "tnxScene_api.h"

#include <array>
#include <string>
#include <vector>

namespace tnx {

class LightFactory;
class LightNode;

// A 4x4 matrix of 16 doubles, row by row.
typedef std::array<double, 16> Matrix4x4;
static_assert(sizeof(Matrix4x4) == 16 * sizeof(double), "matrices must lie back to back in a vector");

// A flat list of floats holding x, y, z per point. It is its own type so that
// the point-array overload of setParameter is chosen over the float-array one.
class Float3Vector : public std::vector<float> {
public:
    using std::vector<float>::vector;
};

class tnxSceneapi_oo {
public:
    // Asks the factory for its interface; when there is one, lets the factory
    // write its preamble, then prints the banner and the format version.
    explicit tnxSceneapi_oo(LightFactory& factory);

    tnxSceneapi_oo(const tnxSceneapi_oo&) = delete;
    tnxSceneapi_oo& operator=(const tnxSceneapi_oo&) = delete;

    // Releases nothing: the interface belongs to the factory.
    virtual ~tnxSceneapi_oo();

    virtual int attach(tnxScene_api* sceneInterface);
    virtual int nextId();
    virtual void addNode(LightNode* node);
    virtual void reportProgress(const std::string& text, float fraction);
    virtual bool beginGroup(const std::string& name);
    virtual void endGroup();
    virtual int beginShader(const std::string& type);
    virtual void endShader();

    // Always throws std::invalid_argument: a bare C string would otherwise
    // bind to the bool overload.
    virtual void setParameter(const std::string& name, const char* value);
    virtual bool setParameter(const std::string& name, const std::string& value);
    virtual bool setParameter(const std::string& name, const float (&value)[3]);
    virtual bool setParameter(const std::string& name, const double (&value)[3]);
    virtual bool setParameter(const std::string& name, double value);
    virtual bool setParameter(const std::string& name, float value);
    virtual bool setParameter(const std::string& name, int value);
    virtual bool setParameter(const std::string& name, bool value);
    virtual bool setParameter(const std::string& name, const std::vector<Matrix4x4>& matrices);
    virtual bool setParameter(const std::string& name, const std::vector<int>& values);
    virtual bool setParameter(const std::string& name, const std::vector<float>& values);
    virtual bool setParameter(const std::string& name, const std::vector<double>& values);
    virtual bool setParameter(const std::string& name, const Float3Vector& points);

    virtual void transform(const double* matrix);
    virtual void transform(const double* matrix, bool set);
    virtual void setFlags(unsigned flags);
    virtual tnxScene_api* sceneInterface() const;

private:
    bool forward(const std::string& name, ValueKind kind, const void* value);
    template <typename T>
    bool forwardArray(const std::string& name, ValueKind kind, const std::vector<T>& values, size_t count);

    tnxScene_api* scene;
    LightFactory& factory;
    int lastShaderId;
    int lastId;
};

}  // namespace tnx
