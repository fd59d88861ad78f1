#pragma once
// The scene as drawconv builds it: a small tree of nodes of the scene library's text format, with
// the library's node and field names, that SceneTextWriter writes out. drawconv is a console
// program: it builds and writes its scenes itself and loads no graphics library; the program and
// the tests read what it wrote with the scene library.
//
// A field is written only once it was given a value (as the library leaves fields at their
// defaults out). The handlers use the library's forms: `coordinates->point.setValues(0, n, p)`,
// `style->lineWidth = 2`, `hints->vertexOrdering = ShapeHints::COUNTERCLOCKWISE`.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace translator {

class SceneTextWriter;

struct Vec2f {
    float v[2] = {0.0f, 0.0f};
    Vec2f() = default;
    Vec2f(float x, float y) : v {x, y} {}
    float operator[](int i) const { return v[i]; }
};

struct Vec3f {
    float v[3] = {0.0f, 0.0f, 0.0f};
    Vec3f() = default;
    Vec3f(float x, float y, float z) : v {x, y, z} {}
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
    void setValue(float x, float y, float z) { v[0] = x, v[1] = y, v[2] = z; }
    const float* getValue() const { return v; }
    Vec3f operator-() const { return Vec3f(-v[0], -v[1], -v[2]); }
    bool operator==(const Vec3f& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
};

struct Vec4f {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Vec4f() = default;
    Vec4f(float x, float y, float z, float w) : v {x, y, z, w} {}
    void setValue(float x, float y, float z, float w) { v[0] = x, v[1] = y, v[2] = z, v[3] = w; }
    float operator[](int i) const { return v[i]; }
};

namespace scene {

class Node;

// A field of a node: written when it was given a value.
class Field {
public:
    virtual ~Field() = default;
    bool isSet() const { return set_; }
    virtual void write(SceneTextWriter& out, int depth) const = 0;

protected:
    bool set_ = false;
};

template <typename T>
class SingleField : public Field {
public:
    SingleField& operator=(const T& value)
    {
        value_ = value;
        set_ = true;
        return *this;
    }
    void setValue(const T& value) { *this = value; }
    const T& getValue() const { return value_; }

protected:
    T value_ {};
};

class SFFloat : public SingleField<float> {
public:
    using SingleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class SFInt32 : public SingleField<int32_t> {
public:
    using SingleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class SFUShort : public SingleField<uint16_t> {
public:
    using SingleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class SFVec3f : public SingleField<Vec3f> {
public:
    using SingleField::operator=;
    void setValue(float x, float y, float z) { *this = Vec3f(x, y, z); }
    void write(SceneTextWriter& out, int depth) const override;
};

// Row-major: the first four numbers are the first row, as the text format writes a matrix.
class SFMatrix : public SingleField<std::vector<float>> {
public:
    using SingleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

// SFString and SFName: a quoted text.
class SFString : public SingleField<std::string> {
public:
    using SingleField::operator=;
    SFString& operator=(const char* text)
    {
        SingleField::operator=(std::string(text ? text : ""));
        return *this;
    }
    void write(SceneTextWriter& out, int depth) const override;
};
using SFName = SFString;

struct EnumName {
    int value;
    const char* name;
};

// An enumerated or bit-mask field: written by the names of its values.
class SFEnum : public SingleField<int> {
public:
    SFEnum(const EnumName* names, int count, bool mask = false) : names_(names), count_(count), mask_(mask) {}
    using SingleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;

private:
    const EnumName* names_;
    int count_;
    bool mask_;
};

class SFNode : public Field {
public:
    SFNode& operator=(Node* node);
    Node* getValue() const { return node_.get(); }
    void write(SceneTextWriter& out, int depth) const override;

private:
    std::unique_ptr<Node> node_;
};

// A multiple-value field in the library's editing forms.
template <typename T>
class MultipleField : public Field {
public:
    MultipleField& operator=(const T& value)
    {
        setValue(value);
        return *this;
    }
    void setValue(const T& value)
    {
        values_.assign(1, value);
        set_ = true;
    }
    void setValues(int start, int count, const T* values)
    {
        if (count < 0)
            count = 0;
        if (values_.size() < static_cast<size_t>(start + count))
            values_.resize(static_cast<size_t>(start + count));
        for (int k = 0; k < count; ++k)
            values_[static_cast<size_t>(start + k)] = values[k];
        set_ = true;
    }
    void set1Value(int index, const T& value)
    {
        if (values_.size() <= static_cast<size_t>(index))
            values_.resize(static_cast<size_t>(index) + 1);
        values_[static_cast<size_t>(index)] = value;
        set_ = true;
    }
    void setNum(int count)
    {
        values_.resize(count > 0 ? static_cast<size_t>(count) : 0);
        set_ = true;
    }
    T* startEditing()
    {
        set_ = true;
        return values_.data();
    }
    void finishEditing() {}
    int getNum() const { return static_cast<int>(values_.size()); }
    const T* getValues(int start) const { return values_.data() + start; }
    const T& operator[](int i) const { return values_[static_cast<size_t>(i)]; }
    const std::vector<T>& values() const { return values_; }
    void take(std::vector<T>&& values)
    {
        values_ = std::move(values);
        set_ = true;
    }

protected:
    std::vector<T> values_;
};

class MFFloat : public MultipleField<float> {
public:
    using MultipleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class MFInt32 : public MultipleField<int32_t> {
public:
    using MultipleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class MFVec2f : public MultipleField<Vec2f> {
public:
    using MultipleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

// MFVec3f and MFColor.
class MFVec3f : public MultipleField<Vec3f> {
public:
    using MultipleField::operator=;
    void setValue(const Vec3f& v) { MultipleField::setValue(v); }
    void setValue(float x, float y, float z) { MultipleField::setValue(Vec3f(x, y, z)); }
    void write(SceneTextWriter& out, int depth) const override;
};
using MFColor = MFVec3f;

class MFVec4f : public MultipleField<Vec4f> {
public:
    using MultipleField::operator=;
    void write(SceneTextWriter& out, int depth) const override;
};

class MFString : public MultipleField<std::string> {
public:
    using MultipleField::operator=;
    MFString& operator=(const char* text)
    {
        setValue(std::string(text ? text : ""));
        return *this;
    }
    void set1Value(int index, const char* text) { MultipleField::set1Value(index, std::string(text ? text : "")); }
    void set1Value(int index, const std::string& text) { MultipleField::set1Value(index, text); }
    void write(SceneTextWriter& out, int depth) const override;
};

// ---- Nodes -----------------------------------------------------------------------------------

class Node {
public:
    explicit Node(const char* type) : type_(type) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The node's type name in the text format ("Coordinate3").
    const char* type() const { return type_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // The fields with their names, in the order they are written.
    virtual std::vector<std::pair<const char*, const Field*>> fields() const { return {}; }
    // How many points the node holds (its coordinates, those of the nodes in it).
    virtual size_t pointCount() const { return 0; }

private:
    const char* type_;
    std::string name_;
};

class Group : public Node {
public:
    using Node::Node;
    // The group takes the node over.
    void addChild(Node* child) { children_.emplace_back(child); }
    void insertChild(Node* child, int index) { children_.emplace(children_.begin() + index, child); }
    void removeChild(int index) { children_.erase(children_.begin() + index); }
    int getNumChildren() const { return static_cast<int>(children_.size()); }
    Node* getChild(int index) const { return children_[static_cast<size_t>(index)].get(); }
    size_t pointCount() const override
    {
        size_t n = 0;
        for (const auto& child : children_)
            n += child->pointCount();
        return n;
    }

private:
    std::vector<std::unique_ptr<Node>> children_;
};

struct Separator : Group {
    Separator() : Group("Separator") {}
};

struct TransformSeparator : Group {
    TransformSeparator() : Group("TransformSeparator") {}
};

struct ShapeHints : Node {
    enum { UNKNOWN_ORDERING = 0, CLOCKWISE = 1, COUNTERCLOCKWISE = 2 };
    enum { UNKNOWN_SHAPE_TYPE = 0, SOLID = 1 };
    enum { UNKNOWN_FACE_TYPE = 0, CONVEX = 1 };
    ShapeHints();
    SFEnum vertexOrdering;
    SFEnum shapeType;
    SFEnum faceType;
    SFFloat creaseAngle;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Material : Node {
    Material() : Node("Material") {}
    MFColor diffuseColor;
    MFFloat transparency;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct DrawStyle : Node {
    DrawStyle() : Node("DrawStyle") {}
    SFFloat pointSize;
    SFFloat lineWidth;
    SFUShort linePattern;
    SFInt32 linePatternScaleFactor;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Complexity : Node {
    Complexity() : Node("Complexity") {}
    SFFloat value;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct LightModel : Node {
    enum { BASE_COLOR = 0, PHONG = 1 };
    LightModel();
    SFEnum model;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Coordinate3 : Node {
    Coordinate3() : Node("Coordinate3") {}
    MFVec3f point;
    size_t pointCount() const override { return static_cast<size_t>(point.getNum()); }
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Coordinate4 : Node {
    Coordinate4() : Node("Coordinate4") {}
    MFVec4f point;
    size_t pointCount() const override { return static_cast<size_t>(point.getNum()); }
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

// The bindings of normals, materials and texture coordinates.
enum Binding {
    OVERALL = 2,
    PER_PART = 3,
    PER_PART_INDEXED = 4,
    PER_FACE = 5,
    PER_FACE_INDEXED = 6,
    PER_VERTEX = 7,
    PER_VERTEX_INDEXED = 8,
};

struct VertexProperty : Node {
    using Binding = scene::Binding;
    static constexpr Binding OVERALL = scene::OVERALL, PER_FACE = scene::PER_FACE, PER_VERTEX = scene::PER_VERTEX;
    VertexProperty();
    MFVec3f vertex;
    MFVec3f normal;
    MFVec2f texCoord;
    SFEnum normalBinding;
    size_t pointCount() const override { return static_cast<size_t>(vertex.getNum()); }
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

// Face, line and point sets.
struct VertexShape : Node {
    using Node::Node;
    SFNode vertexProperty;
    size_t pointCount() const override { return vertexProperty.getValue() ? vertexProperty.getValue()->pointCount() : 0; }
};

struct FaceSet : VertexShape {
    FaceSet() : VertexShape("FaceSet") {}
    MFInt32 numVertices;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct LineSet : VertexShape {
    LineSet() : VertexShape("LineSet") {}
    MFInt32 numVertices;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct PointSet : VertexShape {
    PointSet() : VertexShape("PointSet") {}
    SFInt32 numPoints;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct NurbsCurve : Node {
    NurbsCurve() : Node("NurbsCurve") {}
    SFInt32 numControlPoints;
    MFFloat knotVector;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct NurbsSurface : Node {
    NurbsSurface() : Node("NurbsSurface") {}
    SFInt32 numUControlPoints;
    SFInt32 numVControlPoints;
    MFFloat uKnotVector;
    MFFloat vKnotVector;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Font : Node {
    Font() : Node("Font") {}
    SFName name;
    SFFloat size;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Text3 : Node {
    enum { LEFT = 1, RIGHT = 2, CENTER = 3 };
    enum { SIDES = 1, FRONT = 2, BACK = 4, ALL = 7 };
    Text3();
    MFString string;
    SFFloat spacing;
    SFEnum justification;
    SFEnum parts;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Translation : Node {
    Translation() : Node("Translation") {}
    SFVec3f translation;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct RotationXYZ : Node {
    enum { X = 0, Y = 1, Z = 2 };
    RotationXYZ();
    SFEnum axis;
    SFFloat angle;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Scale : Node {
    Scale() : Node("Scale") {}
    SFVec3f scaleFactor;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct MatrixTransform : Node {
    MatrixTransform() : Node("MatrixTransform") {}
    SFMatrix matrix;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct Texture2 : Node {
    Texture2() : Node("Texture2") {}
    SFString filename;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct TextureCoordinate2 : Node {
    TextureCoordinate2() : Node("TextureCoordinate2") {}
    MFVec2f point;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct NormalBinding : Node {
    static constexpr Binding OVERALL = scene::OVERALL, PER_FACE = scene::PER_FACE, PER_VERTEX = scene::PER_VERTEX;
    NormalBinding();
    SFEnum value;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

struct TextureCoordinateBinding : Node {
    enum { PER_VERTEX = 2, PER_VERTEX_INDEXED = 3 };
    TextureCoordinateBinding();
    SFEnum value;
    std::vector<std::pair<const char*, const Field*>> fields() const override;
};

}  // namespace scene
}  // namespace translator
