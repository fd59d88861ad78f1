#include "translator/SceneGraph.h"

namespace translator::scene {

static_assert(sizeof(Vec2f) == 2 * sizeof(float) && sizeof(Vec3f) == 3 * sizeof(float) && sizeof(Vec4f) == 4 * sizeof(float),
              "the writer reads the vectors of a field as one array of numbers");

namespace {

const EnumName kOrdering[] = {{ShapeHints::UNKNOWN_ORDERING, "UNKNOWN_ORDERING"},
                              {ShapeHints::CLOCKWISE, "CLOCKWISE"},
                              {ShapeHints::COUNTERCLOCKWISE, "COUNTERCLOCKWISE"}};
const EnumName kShapeType[] = {{ShapeHints::UNKNOWN_SHAPE_TYPE, "UNKNOWN_SHAPE_TYPE"}, {ShapeHints::SOLID, "SOLID"}};
const EnumName kFaceType[] = {{ShapeHints::UNKNOWN_FACE_TYPE, "UNKNOWN_FACE_TYPE"}, {ShapeHints::CONVEX, "CONVEX"}};
const EnumName kLightModel[] = {{LightModel::BASE_COLOR, "BASE_COLOR"}, {LightModel::PHONG, "PHONG"}};
const EnumName kBinding[] = {{OVERALL, "OVERALL"},     {PER_PART, "PER_PART"},
                             {PER_PART_INDEXED, "PER_PART_INDEXED"}, {PER_FACE, "PER_FACE"},
                             {PER_FACE_INDEXED, "PER_FACE_INDEXED"}, {PER_VERTEX, "PER_VERTEX"},
                             {PER_VERTEX_INDEXED, "PER_VERTEX_INDEXED"}};
const EnumName kJustification[] = {{Text3::LEFT, "LEFT"}, {Text3::RIGHT, "RIGHT"}, {Text3::CENTER, "CENTER"}};
const EnumName kParts[] = {{Text3::SIDES, "SIDES"}, {Text3::FRONT, "FRONT"}, {Text3::BACK, "BACK"}, {Text3::ALL, "ALL"}};
const EnumName kAxis[] = {{RotationXYZ::X, "X"}, {RotationXYZ::Y, "Y"}, {RotationXYZ::Z, "Z"}};
const EnumName kTextureBinding[] = {{TextureCoordinateBinding::PER_VERTEX, "PER_VERTEX"},
                                    {TextureCoordinateBinding::PER_VERTEX_INDEXED, "PER_VERTEX_INDEXED"}};

template <size_t N>
constexpr int count(const EnumName (&)[N])
{
    return static_cast<int>(N);
}

}  // namespace

using Fields = std::vector<std::pair<const char*, const Field*>>;

ShapeHints::ShapeHints()
    : Node("ShapeHints"), vertexOrdering(kOrdering, count(kOrdering)), shapeType(kShapeType, count(kShapeType)),
      faceType(kFaceType, count(kFaceType))
{
}

Fields ShapeHints::fields() const
{
    return {{"vertexOrdering", &vertexOrdering}, {"shapeType", &shapeType}, {"faceType", &faceType}, {"creaseAngle", &creaseAngle}};
}

Fields Material::fields() const
{
    return {{"diffuseColor", &diffuseColor}, {"transparency", &transparency}};
}

Fields DrawStyle::fields() const
{
    return {{"pointSize", &pointSize}, {"lineWidth", &lineWidth}, {"linePattern", &linePattern},
            {"linePatternScaleFactor", &linePatternScaleFactor}};
}

Fields Complexity::fields() const
{
    return {{"value", &value}};
}

LightModel::LightModel() : Node("LightModel"), model(kLightModel, count(kLightModel)) {}

Fields LightModel::fields() const
{
    return {{"model", &model}};
}

Fields Coordinate3::fields() const
{
    return {{"point", &point}};
}

Fields Coordinate4::fields() const
{
    return {{"point", &point}};
}

VertexProperty::VertexProperty() : Node("VertexProperty"), normalBinding(kBinding, count(kBinding)) {}

Fields VertexProperty::fields() const
{
    return {{"vertex", &vertex}, {"normal", &normal}, {"texCoord", &texCoord}, {"normalBinding", &normalBinding}};
}

Fields FaceSet::fields() const
{
    return {{"vertexProperty", &vertexProperty}, {"numVertices", &numVertices}};
}

Fields LineSet::fields() const
{
    return {{"vertexProperty", &vertexProperty}, {"numVertices", &numVertices}};
}

Fields PointSet::fields() const
{
    return {{"vertexProperty", &vertexProperty}, {"numPoints", &numPoints}};
}

Fields NurbsCurve::fields() const
{
    return {{"numControlPoints", &numControlPoints}, {"knotVector", &knotVector}};
}

Fields NurbsSurface::fields() const
{
    return {{"numUControlPoints", &numUControlPoints}, {"numVControlPoints", &numVControlPoints},
            {"uKnotVector", &uKnotVector}, {"vKnotVector", &vKnotVector}};
}

Fields Font::fields() const
{
    return {{"name", &name}, {"size", &size}};
}

Text3::Text3()
    : Node("Text3"), justification(kJustification, count(kJustification)), parts(kParts, count(kParts), true)
{
}

Fields Text3::fields() const
{
    return {{"string", &string}, {"spacing", &spacing}, {"justification", &justification}, {"parts", &parts}};
}

Fields Translation::fields() const
{
    return {{"translation", &translation}};
}

RotationXYZ::RotationXYZ() : Node("RotationXYZ"), axis(kAxis, count(kAxis)) {}

Fields RotationXYZ::fields() const
{
    return {{"axis", &axis}, {"angle", &angle}};
}

Fields Scale::fields() const
{
    return {{"scaleFactor", &scaleFactor}};
}

Fields MatrixTransform::fields() const
{
    return {{"matrix", &matrix}};
}

Fields Texture2::fields() const
{
    return {{"filename", &filename}};
}

Fields TextureCoordinate2::fields() const
{
    return {{"point", &point}};
}

NormalBinding::NormalBinding() : Node("NormalBinding"), value(kBinding, count(kBinding)) {}

Fields NormalBinding::fields() const
{
    return {{"value", &value}};
}

TextureCoordinateBinding::TextureCoordinateBinding()
    : Node("TextureCoordinateBinding"), value(kTextureBinding, count(kTextureBinding))
{
}

Fields TextureCoordinateBinding::fields() const
{
    return {{"value", &value}};
}

}  // namespace translator::scene
