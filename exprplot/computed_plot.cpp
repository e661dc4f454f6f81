// The computed plot: each expression prepared by the batch mode's own step, tabulated by
// ComputeInterval or ComputeGrid, its points taken into the plot's data as they come.
#include "exprplot/computed_plot.h"

#include <optional>
#include <string>
#include <utility>

#include "console/console.h"
#include "exprcalc/batch.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/pipeline.h"
#include "exprcalc/random.h"
#include "exprcalc/tabulate.h"
#include "exprcalc/usage.h"
#include "system/exit_codes.h"

namespace plot {

namespace {

// A refusal's lines as exprplot writes them: the calculator's name that its hint line carries
// gives way to exprplot's, which each line gets when written.
void AddRefusalLines(const std::string& message, std::vector<std::string>& lines) {
  const std::string calculatorPrefix = std::string(calc::kCalculatorProgramText.name) + ": ";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = message.find('\n', start);
    std::string line = message.substr(start, end == std::string::npos ? end : end - start);
    if (start > 0 && line.starts_with(calculatorPrefix)) line.erase(0, calculatorPrefix.size());
    lines.push_back(std::move(line));
    if (end == std::string::npos) return;
    start = end + 1;
  }
}

// The text that names a computed plot (its frame label and default title): the expressions
// separated by ", ".
std::string ExpressionsText(const std::vector<std::string>& labels) {
  std::string text;
  for (const std::string& label : labels) text += (text.empty() ? "" : ", ") + label;
  return text;
}

// One expression's points as the plot keeps them: values and gaps, the --tsv lines, and the first
// point of every kind of fault.
class PlotPoints final : public calc::PointSink {
 public:
  PlotPoints(bool grid, bool alongY) : grid_(grid), alongY_(alongY) {}

  void Take(const calc::TabulatedPoint& point) override {
    const bool gap = point.fault != calc::EvalFault::efNone;
    if (!grid_) {
      const calc::Coordinate& x = calc::Abscissa(point, alongY_);
      values.push_back(x.valid ? x.value : r6::Real6{});
    }
    values.push_back(gap ? r6::Real6{} : point.value);
    gaps.push_back(gap);
    if (gap) {
      bool known = false;
      for (const calc::TabulatedPoint& first : firstFaults)
        known = known || first.fault == point.fault;
      if (!known) firstFaults.push_back(point);
      // A gap breaks the curve's lines: gnuplot reads an empty line so.
      if (!grid_ && present > 0 && !lastWasGap_) table += '\n';
      lastWasGap_ = true;
      return;
    }
    ++present;
    lastWasGap_ = false;
    calc::AppendPointLine(table, point, grid_, alongY_);
  }

  std::vector<r6::Real6> values;
  std::vector<bool> gaps;
  std::string table;
  std::size_t present = 0;
  std::vector<calc::TabulatedPoint> firstFaults;

 private:
  bool grid_;
  bool alongY_;
  bool lastWasGap_ = false;
};

// Prepares every expression; the first failure ends it.
std::optional<calc::Failure> PrepareAll(const PlotOptions& options,
                                        std::vector<calc::PreparedExpression>& prepared) {
  for (const std::string& expression : options.expressions) {
    if (auto failure =
            calc::PrepareExpression(options.compute, expression, prepared.emplace_back()))
      return failure;
  }
  // A parameter's value must belong to one of the expressions at least, as exprcalc asks it of
  // its one expression.
  for (const calc::Assignment& assignment : options.compute.assignments) {
    bool found = false;
    for (const std::string& expression : options.expressions) {
      std::string text;
      if (calc::TakeExpressionText(expression, text)) continue;
      const calc::CompiledExpression compiled = calc::CompileExpression(text);
      const calc::VariableTable& vars = compiled.formula.vars;
      for (std::size_t i = 0; i < vars.nameCount; ++i)
        found = found || vars.entries[i].name == assignment.name;
    }
    if (!found)
      return calc::UsageFailure(std::string(assignment.name.view()) +
                                " is not a name in the expressions");
  }
  return std::nullopt;
}

// Adds one tabulated expression to the plot, unless none of its points has a value.
void AddPoints(ComputedPlot& plot, const calc::PreparedExpression& expression, PlotPoints& points) {
  for (const calc::TabulatedPoint& first : points.firstFaults) {
    plot.errorLines.push_back(calc::PointFaultMessage(
        expression.shownText, first, plot.data.kind == WorkKind::wkGrid, expression.alongY));
  }
  if (points.present == 0) return;
  WorkData& data = plot.data;
  if (!data.labels.empty()) plot.table += "\n\n";
  plot.table += points.table;
  data.labels.push_back(expression.shownText);
  data.gaps.insert(data.gaps.end(), points.gaps.begin(), points.gaps.end());
  for (const r6::Real6 value : points.values) {
    data.values.push_back(value);
    data.numbers.push_back(r6::ToDouble(value));
  }
}

}  // namespace

ComputedPlot ComputePlot(const PlotOptions& options) {
  ComputedPlot plot;
  const calc::BatchRequest& request = options.compute;
  const bool grid = request.axisCount == 2;
  calc::SeedRandomFromClock(con::ReadClock());
  std::vector<calc::PreparedExpression> prepared;
  if (auto failure = PrepareAll(options, prepared)) {
    plot.exitCode = failure->code;
    AddRefusalLines(failure->message, plot.errorLines);
    return plot;
  }

  WorkData& data = plot.data;
  data.kind = grid ? WorkKind::wkGrid : WorkKind::wkInterval;
  data.xCount = static_cast<int>(request.xAxis.count);
  data.yCount = grid ? static_cast<int>(request.yAxis.count) : 0;
  for (const calc::PreparedExpression& expression : prepared) {
    PlotPoints points(grid, expression.alongY);
    calc::Tabulation tabulation =
        grid ? calc::ComputeGrid(expression.formula, request.xAxis, request.yAxis, points)
             : calc::ComputeInterval(expression.formula, request.xAxis, points);
    AddPoints(plot, expression, points);
    plot.workFileComplete = !tabulation.faulted;
    plot.workFile = std::move(tabulation.workFile);
  }
  if (data.labels.empty()) {
    plot.exitCode = con::kFaultExitCode;
    return plot;
  }
  data.fileName = ExpressionsText(data.labels);
  return plot;
}

}  // namespace plot
