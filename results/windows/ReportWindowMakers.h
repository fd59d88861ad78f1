#pragma once
// The makers of the report windows: text reports (kinds 0, 1, 3-8, 11-13, 17), graphic reports
// (damage profiles of a reconstruction, both momentum diagrams, the site drawing) and the
// trajectory simulation. A kind shown in another list (damage profiles of a simulation) keeps
// the common window. made runs after every window made (the view counts its windows).
#include <functional>

class ResultWindowHost;

void installReportWindowMakers(ResultWindowHost& host, const std::function<void()>& made);

// Whether a kind is shown by the text report window.
bool isTextReportWindowKind(int kind);
