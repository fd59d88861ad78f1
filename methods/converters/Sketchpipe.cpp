// Sketchpipe: a DXF drawing named on the command line becomes scene text on standard output.
// Faces (3DFACE, SOLID, TRACE, polygon meshes) become face sets, lines, polylines, circles and
// arcs become line sets; each layer is one group named after it. Block definitions are not
// drawn on their own.
#include "methods/converters/InventorTextWriter.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

class DrawingCollector : public DL_CreationAdapter {
public:
    std::vector<ConverterGroup> groups;

    void addBlock(const DL_BlockData&) override { inBlock_ = true; }
    void endBlock() override { inBlock_ = false; }

    void addLine(const DL_LineData& d) override
    {
        if (inBlock_)
            return;
        ConverterGroup& g = layer();
        g.lines.push_back({add(g, d.x1, d.y1, d.z1), add(g, d.x2, d.y2, d.z2)});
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
        while (end <= start)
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
        polyline_->layer = getAttributes().getLayer();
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
        if (inBlock_ || p->points.empty())
            return;
        ConverterGroup& g = layer(p->layer);
        if (p->flags & 64)
            return;  // polyface meshes keep their face indices where this parser does not give them
        if ((p->flags & 16) && p->m >= 2 && p->n >= 2 &&
            static_cast<size_t>(p->m) * p->n == p->points.size()) {
            std::vector<int> index;
            for (const auto& q : p->points)
                index.push_back(add(g, q[0], q[1], q[2]));
            for (unsigned i = 0; i + 1 < p->m; ++i)
                for (unsigned j = 0; j + 1 < p->n; ++j)
                    g.faces.push_back({index[i * p->n + j], index[i * p->n + j + 1], index[(i + 1) * p->n + j + 1],
                                       index[(i + 1) * p->n + j]});
            return;
        }
        std::vector<int> strip;
        for (const auto& q : p->points)
            strip.push_back(add(g, q[0], q[1], q[2] != 0.0 ? q[2] : p->elevation));
        if ((p->flags & 1) && strip.size() > 2)
            strip.push_back(strip.front());
        if (strip.size() >= 2)
            g.lines.push_back(strip);
    }

private:
    struct Polyline {
        int flags = 0;
        unsigned m = 0, n = 0;
        unsigned expected = 0;
        double elevation = 0.0;
        std::string layer;
        std::vector<std::array<double, 3>> points;
    };

    ConverterGroup& layer() { return layer(getAttributes().getLayer()); }
    ConverterGroup& layer(const std::string& name)
    {
        auto found = layerIndex_.find(name);
        if (found != layerIndex_.end())
            return groups[found->second];
        layerIndex_.emplace(name, groups.size());
        groups.emplace_back();
        groups.back().name = name;
        return groups.back();
    }

    static int add(ConverterGroup& g, double x, double y, double z)
    {
        g.points.push_back({x, y, z});
        return static_cast<int>(g.points.size()) - 1;
    }

    void addFace(const DL_TraceData& d, std::array<int, 4> order)
    {
        if (inBlock_)
            return;
        ConverterGroup& g = layer();
        std::vector<int> face;
        for (int k : order) {
            std::array<double, 3> p{d.x[k], d.y[k], d.z[k]};
            // A repeated last corner makes the face a triangle.
            if (!face.empty() && g.points[static_cast<size_t>(face.back())] == p)
                continue;
            face.push_back(add(g, p[0], p[1], p[2]));
        }
        if (face.size() > 3 && g.points[static_cast<size_t>(face.back())] == g.points[static_cast<size_t>(face.front())])
            face.pop_back();
        if (face.size() >= 3)
            g.faces.push_back(face);
    }

    void addArcPoints(double cx, double cy, double cz, double r, double start, double end, bool closed)
    {
        if (inBlock_ || !(r > 0.0) || !std::isfinite(r))
            return;
        ConverterGroup& g = layer();
        const int segments = 32;
        std::vector<int> strip;
        for (int i = 0; i <= segments; ++i) {
            if (closed && i == segments) {
                strip.push_back(strip.front());
                break;
            }
            double a = start + (end - start) * i / segments;
            strip.push_back(add(g, cx + r * std::cos(a), cy + r * std::sin(a), cz));
        }
        g.lines.push_back(strip);
    }

    bool inBlock_ = false;
    std::unique_ptr<Polyline> polyline_;
    std::map<std::string, size_t> layerIndex_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: Sketchpipe drawing.dxf > scene.iv\n";
        return 2;
    }
    DrawingCollector collector;
    DL_Dxf dxf;
    if (!dxf.in(argv[1], &collector)) {
        std::cerr << "Sketchpipe: cannot read " << argv[1] << "\n";
        return 1;
    }
    collector.endSequence();
    writeInventorText(std::cout, collector.groups);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
