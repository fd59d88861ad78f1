#pragma once
// The monospace font of printed reports: "Courier New", or the metric-compatible Liberation Mono
// that the system ships in its place; height in the painter's device units.
#include <QFont>

QFont reportFont(double pixelHeight);
