#pragma once
// Body-data files for the generator's tests: tables with zero slopes and chosen intercepts, so
// every regression gives the chosen value whatever the inputs, written to a temporary folder.
#include "editors/human/GebodDataFile.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <string>

namespace gebodtest {

// The chosen body dimensions of the adults (in, lb).
inline void adultDimensions(double (&D)[36])
{
    const double values[33] = {0, 150, 65, 53, 48, 40, 34, 7.5, 6, 9, 14, 18, 9, 11, 8, 12, 10,
                               14, 14, 18, 12, 10, 10, 6, 20, 22, 16, 15, 14, 9, 3, 4, 10};
    for (int c = 0; c < 36; ++c)
        D[c] = c < 33 ? values[c] : 0;
}

// The chosen dimensions of a child: the pelvis region ends where its elliptic part ends
// (D5 - h = R25 + D2 - D6 with h = (D3 - D5) / 10 = 2 and R25 = 2), so the pelvis is half an
// ellipsoid.
inline void childDimensions(double (&D)[36])
{
    const double fourPi = 12.566370614359172;
    const double values[33] = {0, 60, 56, 50, 45, 30, 30, 6, 5, 7, 10, 12, 7, 8, 6, 7, 8,
                               12, 9, 12, 7, 6, 6, 4, 15, fourPi, 9, 9, 8, 6, 2, 2.5, 7};
    for (int c = 0; c < 36; ++c)
        D[c] = c < 33 ? values[c] : 0;
}

// The chosen joint places of the adult table.
inline void adultGeometry(double (&G)[55])
{
    for (double& g : G)
        g = 0;
    const struct {
        int column;
        double value;
    } values[] = {{0, 1},    {1, -2},   {26, 0.5}, {27, 3},   {2, 0.2},  {3, -3},   {29, 4},   {5, -5},
                  {30, 0.3}, {31, 2},   {6, 0.1},  {7, -2},   {32, 2},   {33, 3},   {9, -3.5}, {10, 2.5},
                  {35, 0.6}, {36, -7},  {13, 8},   {38, 0.5}, {39, -7},  {16, 9},   {40, 1.5}, {41, 0.2},
                  {42, -2},  {18, -7},  {19, -2},  {44, 0.4}, {45, -5},  {22, 6},   {53, 0.3}, {54, -5}};
    for (const auto& v : values)
        G[v.column] = v.value;
}

// Intercept rows of the dimension table (child by basis 0..3, women and men by basis 1..3) and of
// the adult tables.
constexpr int kChildIntercepts[] = {1, 3, 5, 9};
constexpr int kWomenIntercepts[] = {11, 13, 16};
constexpr int kMenIntercepts[] = {18, 20, 23};
constexpr int kWomenAdultIntercepts[] = {1, 3, 6};
constexpr int kMenAdultIntercepts[] = {8, 10, 13};

inline GebodTables syntheticTables()
{
    GebodTables t;
    double adult[36], child[36], G[55];
    adultDimensions(adult);
    childDimensions(child);
    adultGeometry(G);
    for (int c = 0; c < 36; ++c) {
        for (int r : kChildIntercepts)
            t.dimension[r][c] = child[c];
        for (int r : kWomenIntercepts)
            t.dimension[r][c] = adult[c];
        for (int r : kMenIntercepts)
            t.dimension[r][c] = adult[c];
    }
    for (int block = 0; block < 2; ++block)
        for (int r : block == 0 ? kWomenAdultIntercepts : kMenAdultIntercepts) {
            for (int i = 0; i < 55; ++i)
                t.geometry[r][i] = G[i];
            // Volumes 1..12 cubic inches; inertias 0.1 .. 3.6 slug-in^2.
            for (int k = 0; k < 12; ++k)
                t.volume[r][k] = k + 1;
            for (int k = 0; k < 36; ++k)
                t.inertia[r][k] = (k + 1) * 0.1;
        }
    const int proximal[14] = {0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};
    for (int j = 0; j < 14; ++j) {
        t.proximalSegment[j] = proximal[j];
        t.jointType[j] = (j == 5 || j == 8 || j == 11 || j == 13) ? 1 : 0;
    }
    const double means[4] = {150, 64, 190, 69};
    const double deviations[4] = {25, 2.5, 31, 2.7};
    for (int i = 0; i < 4; ++i) {
        t.percentileMean[i] = means[i];
        t.percentileDeviation[i] = deviations[i];
    }
    for (int i = 0; i < 11; ++i)
        t.tolerance[i] = 100 + i;
    return t;
}

inline std::string writeTables(const TempDir& dir, const GebodTables& tables, const std::string& name = "Gebod.dat")
{
    std::array<std::vector<std::string>, kGebodBlockCount> notes;
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    out << formatGebodFile(tables, {"synthetic body data"}, notes);
    return path;
}

inline std::string writeText(const TempDir& dir, const std::string& text, const std::string& name = "Gebod.dat")
{
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    out << text;
    return path;
}

}  // namespace gebodtest
