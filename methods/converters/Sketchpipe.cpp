// Sketchpipe: a DXF drawing named on the command line becomes scene text on standard output.
// Faces (3DFACE, SOLID, TRACE, polygon meshes) become face sets, lines, polylines, circles and
// arcs become line sets; each layer is one group named after it. Block definitions are drawn
// where they are inserted (scaled, turned about z and moved), never on their own.
#include "methods/converters/InventorTextWriter.h"
#include "platform/ParentWatch.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <csignal>
#include <exception>
#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Blocks inserted in blocks deeper than this are left out (a drawing may refer to itself).
constexpr int kMaxInsertDepth = 16;
// Rows times columns of one insert beyond this are left out.
constexpr long kMaxInsertCopies = 10000;
// Inserts multiply: copies of blocks and the points they draw are counted together, and a
// drawing that asks for more than this is refused rather than filling memory.
constexpr size_t kMaxInsertedWork = 2000000;

using Point = std::array<double, 3>;

struct Primitive {
    std::string layer;
    bool face = false;
    std::vector<Point> points;
};

struct Insert {
    std::string layer;
    DL_InsertData data{"", 0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0};
};

struct Block {
    Point base{0, 0, 0};
    std::vector<Primitive> primitives;
    std::vector<Insert> inserts;
};

// Scale, then turn about z, then move: p' = R(angle) * (S * (p - base)) + offset.
struct Placement {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Point offset{0, 0, 0};

    Point apply(const Point& p) const
    {
        Point out;
        for (int r = 0; r < 3; ++r)
            out[static_cast<size_t>(r)] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + offset[static_cast<size_t>(r)];
        return out;
    }

    // This placement applied after the local one.
    Placement after(const Placement& local) const
    {
        Placement out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.m[r][c] = m[r][0] * local.m[0][c] + m[r][1] * local.m[1][c] + m[r][2] * local.m[2][c];
        out.offset = apply(local.offset);
        return out;
    }
};

class DrawingCollector : public DL_CreationAdapter {
public:
    Block modelSpace;
    std::map<std::string, Block> blocks;

    void addBlock(const DL_BlockData& d) override
    {
        current_ = &blocks[d.name];
        *current_ = Block{};
        current_->base = {d.bpx, d.bpy, d.bpz};
    }
    void endBlock() override { current_ = &modelSpace; }

    void addInsert(const DL_InsertData& d) override
    {
        Insert insert;
        insert.layer = layerName();
        insert.data = d;
        current_->inserts.push_back(insert);
    }

    void addLine(const DL_LineData& d) override
    {
        add(false, {{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}});
    }

    void add3dFace(const DL_3dFaceData& d) override { addFace(d, {0, 1, 2, 3}); }
    // Solids and traces list their corners in zig-zag order.
    void addSolid(const DL_SolidData& d) override { addFace(d, {0, 1, 3, 2}); }
    void addTrace(const DL_TraceData& d) override { addFace(d, {0, 1, 3, 2}); }

    void addCircle(const DL_CircleData& d) override
    {
        addArcPoints(d.cx, d.cy, d.cz, d.radius, 0.0, 2.0 * kPi, true);
    }
    void addArc(const DL_ArcData& d) override
    {
        double start = d.angle1 * kPi / 180.0;
        double end = d.angle2 * kPi / 180.0;
        if (!std::isfinite(start) || !std::isfinite(end))
            return;
        end = start + std::fmod(std::fmod(end - start, 2.0 * kPi) + 2.0 * kPi, 2.0 * kPi);
        if (end == start)
            end += 2.0 * kPi;
        addArcPoints(d.cx, d.cy, d.cz, d.radius, start, end, false);
    }

    void addPolyline(const DL_PolylineData& d) override
    {
        endSequence();
        polyline_ = std::make_unique<Polyline>();
        polyline_->flags = d.flags;
        polyline_->m = d.m;
        polyline_->n = d.n;
        polyline_->elevation = d.elevation;
        polyline_->expected = d.number;
        polyline_->layer = layerName();
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (polyline_)
            polyline_->points.push_back({d.x, d.y, d.z});
    }
    void endEntity() override
    {
        // A light-weight polyline ends with its entity; a classic one with its sequence end.
        if (polyline_ && polyline_->expected > 0 && polyline_->points.size() >= polyline_->expected)
            endSequence();
    }
    void endSequence() override
    {
        if (!polyline_)
            return;
        std::unique_ptr<Polyline> p = std::move(polyline_);
        if (p->points.empty() || (p->flags & 64))
            return;  // polyface meshes keep their face indices where this parser does not give them
        if ((p->flags & 16) && p->m >= 2 && p->n >= 2 && static_cast<size_t>(p->m) * p->n == p->points.size()) {
            for (unsigned i = 0; i + 1 < p->m; ++i)
                for (unsigned j = 0; j + 1 < p->n; ++j)
                    add(true,
                        {p->points[i * p->n + j], p->points[i * p->n + j + 1], p->points[(i + 1) * p->n + j + 1],
                         p->points[(i + 1) * p->n + j]},
                        p->layer);
            return;
        }
        std::vector<Point> strip;
        for (const Point& q : p->points)
            strip.push_back({q[0], q[1], q[2] != 0.0 ? q[2] : p->elevation});
        if ((p->flags & 1) && strip.size() > 2)
            strip.push_back(strip.front());
        if (strip.size() >= 2)
            add(false, strip, p->layer);
    }

    // The groups of the drawing: the model space with every insert expanded. False when the
    // inserts ask for more copies than a drawing can sensibly hold.
    bool expand(std::vector<ConverterGroup>& out)
    {
        emit(modelSpace, Placement{}, std::string(), 0);
        out = std::move(groups_);
        return !tooLarge_;
    }

private:
    struct Polyline {
        int flags = 0;
        unsigned m = 0, n = 0;
        unsigned expected = 0;
        double elevation = 0.0;
        std::string layer;
        std::vector<Point> points;
    };

    std::string layerName() { return getAttributes().getLayer(); }

    void add(bool face, std::vector<Point> points, const std::string& layer)
    {
        current_->primitives.push_back(Primitive{layer, face, std::move(points)});
    }
    void add(bool face, std::vector<Point> points) { add(face, std::move(points), layerName()); }

    void addFace(const DL_TraceData& d, std::array<int, 4> order)
    {
        std::vector<Point> face;
        for (int k : order) {
            Point p{d.x[k], d.y[k], d.z[k]};
            // A repeated corner makes the face a triangle.
            if (!face.empty() && face.back() == p)
                continue;
            face.push_back(p);
        }
        if (face.size() > 3 && face.back() == face.front())
            face.pop_back();
        if (face.size() >= 3)
            add(true, face);
    }

    void addArcPoints(double cx, double cy, double cz, double r, double start, double end, bool closed)
    {
        if (!(r > 0.0) || !std::isfinite(r))
            return;
        const int segments = 32;
        std::vector<Point> strip;
        for (int i = 0; i < segments; ++i) {
            double a = start + (end - start) * i / segments;
            strip.push_back({cx + r * std::cos(a), cy + r * std::sin(a), cz});
        }
        if (closed)
            strip.push_back(strip.front());
        else
            strip.push_back({cx + r * std::cos(end), cy + r * std::sin(end), cz});
        add(false, strip);
    }

    ConverterGroup& group(const std::string& name)
    {
        auto found = groupIndex_.find(name);
        if (found != groupIndex_.end())
            return groups_[found->second];
        groupIndex_.emplace(name, groups_.size());
        groups_.emplace_back();
        groups_.back().name = name;
        return groups_.back();
    }

    void emit(const Block& block, const Placement& placement, const std::string& insertLayer, int depth)
    {
        if (depth > 0) {
            size_t work = 1;
            for (const Primitive& prim : block.primitives)
                work += prim.points.size();
            if (tooLarge_ || insertedWork_ + work > kMaxInsertedWork) {
                tooLarge_ = true;
                return;
            }
            insertedWork_ += work;
        }
        for (const Primitive& prim : block.primitives) {
            // Entities of a block on layer 0 take the layer of the insert.
            const std::string& layer = (prim.layer == "0" && !insertLayer.empty()) ? insertLayer : prim.layer;
            ConverterGroup& g = group(layer);
            std::vector<int> index;
            for (const Point& p : prim.points) {
                g.points.push_back(placement.apply(p));
                index.push_back(static_cast<int>(g.points.size()) - 1);
            }
            (prim.face ? g.faces : g.lines).push_back(index);
        }
        if (depth >= kMaxInsertDepth)
            return;
        for (const Insert& insert : block.inserts) {
            auto found = blocks.find(insert.data.name);
            if (found == blocks.end())
                continue;
            const DL_InsertData& d = insert.data;
            long cols = d.cols > 0 ? d.cols : 1;
            long rows = d.rows > 0 ? d.rows : 1;
            if (cols * rows > kMaxInsertCopies)
                continue;
            double a = d.angle * kPi / 180.0;
            double c = std::cos(a), s = std::sin(a);
            const Point& base = found->second.base;
            std::string layer = (insert.layer == "0" && !insertLayer.empty()) ? insertLayer : insert.layer;
            for (long row = 0; row < rows && !tooLarge_; ++row) {
                for (long col = 0; col < cols && !tooLarge_; ++col) {
                    // Array copies are spaced along the insert's own turned axes.
                    double lx = col * d.colSp, ly = row * d.rowSp;
                    Placement local;
                    local.m[0][0] = c * d.sx;
                    local.m[0][1] = -s * d.sy;
                    local.m[1][0] = s * d.sx;
                    local.m[1][1] = c * d.sy;
                    local.m[2][2] = d.sz;
                    Point moved = local.apply(base);
                    local.offset = {d.ipx + c * lx - s * ly - moved[0], d.ipy + s * lx + c * ly - moved[1],
                                    d.ipz - moved[2]};
                    emit(found->second, placement.after(local), layer, depth + 1);
                }
            }
        }
    }

    Block* current_ = &modelSpace;
    std::unique_ptr<Polyline> polyline_;
    std::vector<ConverterGroup> groups_;
    std::map<std::string, size_t> groupIndex_;
    size_t insertedWork_ = 0;
    bool tooLarge_ = false;
};

}  // namespace

namespace {

int convert(const char* path)
{
    DrawingCollector collector;
    DL_Dxf dxf;
    if (!dxf.in(path, &collector)) {
        std::cerr << "Sketchpipe: cannot read " << path << "\n";
        return 1;
    }
    collector.endSequence();
    std::vector<ConverterGroup> groups;
    if (!collector.expand(groups)) {
        std::cerr << "Sketchpipe: the blocks of " << path << " insert too many copies\n";
        return 1;
    }
    // The program reads single-precision coordinates: anything beyond them is a damaged drawing.
    if (!groupsHaveSceneCoordinates(groups)) {
        std::cerr << "Sketchpipe: " << path << " has coordinates beyond the range of a scene\n";
        return 1;
    }
    writeInventorText(std::cout, groups);
    std::cout.flush();
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Started by the program: ends when the program ends, however it ends.
    platform::endWithParent(SIGTERM);
    if (argc != 2) {
        std::cerr << "usage: Sketchpipe drawing.dxf > scene.iv\n";
        return 2;
    }
    // The drawing library throws on some damaged files; nothing is written before it has read.
    try {
        return convert(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "Sketchpipe: cannot read " << argv[1] << ": " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Sketchpipe: cannot read " << argv[1] << "\n";
    }
    return 1;
}
