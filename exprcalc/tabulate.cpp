// One-variable tabulation and two-variable grid. The points are computed by ComputeInterval and
// ComputeGrid, which the batch mode runs too, and handed on one by one as they come, while their
// work-file lines go into one buffer; the file is written whole only after the last point and
// only when none faulted, so a fault at any point leaves the old file. Each value's decimal digits
// are made once, for its screen text and its work-file line alike.
#include "exprcalc/tabulate.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/page_text.h"
#include "exprcalc/evaluate.h"
#include "exprcalc/typed_input.h"
#include "real6/real6.h"
#include "workfile/writer.h"

namespace calc {

namespace {

using IntervalIntro = con::Cp437Text<"Kérem adja meg az ábrázolandó intervallum kezdetét és végét!",
                                     "Please give the start and the end of the interval to plot!">;
using IntervalStart = con::Cp437Text<"    Kezdet :", "    Start  :">;
using IntervalEnd = con::Cp437Text<"    Vég    :", "    End    :">;
using IntervalCount = con::Cp437Text<"Hány db pontban számoljunk fv.értéket?   psz(1< <=800!):=",
                                     "How many points of the function?   n(1< <=800!):=">;

using GridIntro = con::Cp437Text<"Kérem adja meg az ábrázolandó tartomány adatait!",
                                 "Please give the range to plot!">;
using GridXStart = con::Cp437Text<"   X Kezdet :", "   X Start  :">;
using GridXEnd = con::Cp437Text<"   X Vég    :", "   X End    :">;
using GridXCount = con::Cp437Text<
    "Az X tengely mentén hány db pontban számoljunk fv.értéket? (<=30)   xpsz(>1!):=",
    "How many points of the function along the X axis? (<=30)   xn(>1!):=">;
using GridYStart = con::Cp437Text<"   Y Kezdet :", "   Y Start  :">;
using GridYEnd = con::Cp437Text<"   Y Vég    :", "   Y End    :">;
using GridYCount = con::Cp437Text<
    "Az Y tengely mentén hány db pontban számoljunk fv.értéket? (<=30)   ypsz(>1!):=",
    "How many points of the function along the Y axis? (<=30)   yn(>1!):=">;

// The screen lines of the points are written in runs of about this many bytes, so that a long
// tabulation needs one small buffer and the screen still makes most of its scrolls at once.
constexpr std::size_t kShownRunBytes = 4096;
// A coordinate's screen form: fixed, this wide with this many decimals.
constexpr int kShownWidth = 5;
constexpr int kShownDecimals = 2;

// The longest line of numbers a point has, line end included.
constexpr std::size_t kLongestNumbersLine =
    2 + 2 * r6::kMaxFixedLength + 1 + 3 + r6::kScientificWidth + 2;

// The line after a faulted point, and the line of a file that could not be written.
std::string NotReplacedLine(std::string_view fileName) {
  return std::string(con::Cp437Text<"Hibás pont miatt a ", "A point faulted: ">::Text()) +
         std::string(fileName) +
         std::string(con::Cp437Text<" nem íródott felül!", " is not replaced!">::Text());
}
std::string NotWritableLine(std::string_view fileName) {
  return std::string(con::Cp437Text<"A ", "">::Text()) + std::string(fileName) +
         std::string(con::Cp437Text<" file nem írható!", " is not writable!">::Text());
}

// Reads start and end until both convert, start < end, and end - start is a Real6 (a difference
// beyond the largest magnitude has no step). Each refusal writes both prompts again; a word that
// does not convert is refused at once.
void ReadRange(std::string_view startPrompt, std::string_view endPrompt, r6::Real6& start,
               r6::Real6& width) {
  con::Channel& out = con::Output();
  for (;;) {
    r6::Real6 end;
    out.Write(startPrompt);
    if (!ReadTypedReal(start, con::LineHistory::lhBoundsAndCounts)) continue;
    out.Write(endPrompt);
    if (!ReadTypedReal(end, con::LineHistory::lhBoundsAndCounts)) continue;
    if (AcceptRange(start, end, width)) return;
  }
}

// Reads a count until it is a whole number in 2..`max`, writing `prompt` before every try.
std::uint16_t ReadCount(std::string_view prompt, std::uint16_t max) {
  for (;;) {
    con::Output().Write(prompt);
    std::uint16_t count = 0;
    if (ReadTypedCount(count) && AcceptCount(count, max)) return count;
  }
}

// The value at a point, or the overflow fault when a coordinate is no longer a Real6.
EvalResult EvaluateAt(const Formula& formula, const RunningCoordinate& x,
                      const RunningCoordinate& y) {
  if (!x.kept.valid || !y.kept.valid) return {r6::Real6{}, EvalFault::efOverflow};
  return Evaluate(formula, x.value, y.value);
}

// After the points: replaces the work file unless a point faulted, and says what went wrong.
void FinishWorkFile(const char* fileName, const Tabulation& tabulation) {
  if (tabulation.faulted) {
    con::Output().WriteLine(NotReplacedLine(fileName));
  } else if (!WriteWorkFile(fileName, tabulation.workFile)) {
    con::Output().WriteLine(NotWritableLine(fileName));
  }
}

// A computed point with its result's digits.
TabulatedPoint MakePoint(const RunningCoordinate& x, const RunningCoordinate& y,
                         const EvalResult& result) {
  const bool fault = result.fault != EvalFault::efNone;
  return {x.kept, y.kept, fault ? r6::DecimalDigits{} : r6::MakeDecimalDigits(result.value),
          result.fault, fault ? r6::Real6{} : result.value};
}

// Hands the point to the sink and notes a fault: true while no point has faulted, so that the
// point's work-file lines are still wanted.
bool TakePoint(Tabulation& tabulation, PointSink& sink, const TabulatedPoint& point) {
  tabulation.faulted = tabulation.faulted || point.fault != EvalFault::efNone;
  sink.Take(point);
  return !tabulation.faulted;
}

// The dialogue's screen lines of the points, written to the console in runs as they fill.
//
// On the screen only the last as many lines of a run as the screen has rows can still be seen
// once the run is written: every line ends with CR LF, so all but the first of them start in the
// window's first column and take a row at least, and after the last one the cursor stands on a
// row of its own; with the window within the screen they fill it. The lines before them are not
// made at all. A run still ends at the line where the whole lines would have reached its size, so
// that each write leaves the screen as writing the whole run would. Written to a file, every line
// is made.
class ShownLines final : public PointSink {
 public:
  explicit ShownLines(bool grid, bool alongY)
      : grid_(grid),
        alongY_(alongY),
        seen_(con::Output().binding() == con::Channel::Binding::bnLayer
                  ? static_cast<std::size_t>(con::ScreenRows())
                  : 0) {
    text_.reserve(kShownRunBytes + 128);
    last_.resize(seen_);
  }
  void Take(const TabulatedPoint& point) override {
    if (seen_ == 0) {
      TakeEveryLine(point);
      return;
    }
    runBytes_ += LineLength(point);
    last_[next_] = point;
    if (++next_ == seen_) next_ = 0;
    if (kept_ < seen_) ++kept_;
    if (runBytes_ >= kShownRunBytes) Flush();
  }

  void Flush() {
    // The oldest kept line is kept_ places before next_, around the ring.
    std::size_t line = next_ >= kept_ ? next_ - kept_ : next_ + seen_ - kept_;
    for (std::size_t i = 0; i < kept_; ++i) {
      AppendLine(last_[line]);
      if (++line == seen_) line = 0;
    }
    next_ = 0;
    kept_ = 0;
    runBytes_ = 0;
    if (text_.empty()) return;
    con::Output().Write(text_);
    text_.clear();
  }

 private:
  // Written to a file: the line made at once. Apart, so that the screen's path keeps a small frame.
  [[gnu::noinline]] void TakeEveryLine(const TabulatedPoint& point) {
    AppendLine(point);
    if (text_.size() >= kShownRunBytes) Flush();
  }

  void AppendLine(const TabulatedPoint& point) {
    if (point.fault == EvalFault::efNone && point.x.valid && point.y.valid) {
      TakeNumbers(point);
    } else {
      TakeTexts(point);
    }
  }

  // The length of the point's line, line end included, as TakeNumbers or TakeTexts makes it.
  std::size_t LineLength(const TabulatedPoint& point) const {
    const auto shown = [](const Coordinate& coordinate) {
      if (!coordinate.valid) return FaultText(EvalFault::efOverflow).size();
      return std::max(static_cast<std::size_t>(kShownWidth),
                      r6::FixedLength(coordinate.digits, kShownDecimals));
    };
    const std::size_t coordinates =
        grid_ ? shown(point.x) + 1 + shown(point.y) : shown(Abscissa(point, alongY_));
    const std::size_t value = point.fault == EvalFault::efNone
                                  ? static_cast<std::size_t>(r6::kScientificWidth)
                                  : FaultText(point.fault).size();
    return 2 + coordinates + 3 + value + 2;
  }

  // A line of numbers only, made in place and appended at once.
  void TakeNumbers(const TabulatedPoint& point) {
    char line[kLongestNumbersLine];
    std::size_t length = 0;
    const auto put = [&](std::string_view piece) {
      std::memcpy(line + length, piece.data(), piece.size());
      length += piece.size();
    };
    const auto putShown = [&](const Coordinate& coordinate) {
      const std::size_t start = length;
      length += r6::WriteFixed(line + length, coordinate.digits, kShownDecimals);
      const std::size_t written = length - start;
      if (written >= kShownWidth) return;
      const std::size_t pad = kShownWidth - written;  // blanks in front, as AppendShown gives
      std::memmove(line + start + pad, line + start, written);
      std::memset(line + start, ' ', pad);
      length += pad;
    };
    put("f(");
    if (grid_) {
      putShown(point.x);
      put(",");
      putShown(point.y);
    } else {
      putShown(Abscissa(point, alongY_));
    }
    put(")= ");
    r6::WriteScientific(line + length, point.digits);
    length += r6::kScientificWidth;
    put("\r\n");
    text_.append(line, length);
  }

  // A line with a fault's text in it.
  void TakeTexts(const TabulatedPoint& point) {
    text_.append("f(");
    if (grid_) {
      point.x.AppendShown(text_);
      text_.append(",");
      point.y.AppendShown(text_);
    } else {
      Abscissa(point, alongY_).AppendShown(text_);
    }
    text_.append(")= ");
    point.AppendValue(text_);
    text_.append("\r\n");
  }

  bool grid_;
  bool alongY_;
  std::size_t seen_;                  // lines that may still be seen after a run (0: all are made)
  std::vector<TabulatedPoint> last_;  // a ring of seen_ places: the last lines of the run
  std::size_t next_ = 0;              // the place of the next line
  std::size_t kept_ = 0;              // lines of the run in the ring, up to seen_
  std::size_t runBytes_ = 0;          // of the lines of the run taken so far (with last_)
  std::string text_;
};

}  // namespace

void RunningCoordinate::Advance(r6::Real6 step) {
  const r6::Result next = r6::Add(value, step);
  value = next.value;
  if (next.status != r6::Status::rsOk) kept.valid = false;
  if (!kept.valid) return;
  kept.digits = r6::MakeDecimalDigits(value);
  kept.value = value;
}

void Coordinate::AppendShown(std::string& out) const {
  if (valid) {
    r6::AppendFixed(out, digits, kShownWidth, kShownDecimals);
  } else {
    out.append(FaultText(EvalFault::efOverflow));
  }
}

void TabulatedPoint::AppendValue(std::string& out) const {
  if (fault != EvalFault::efNone) {
    out.append(FaultText(fault));
  } else {
    r6::AppendScientific(out, digits, kWorkFileWidth);
  }
}

bool RunsAlongY(const Formula& formula) {
  const VariableTable& vars = formula.vars;
  if (vars.independentCount != 1) return false;
  for (std::size_t i = 0; i < vars.nameCount; ++i) {
    if (vars.entries[i].name.view() == "Y") return true;
  }
  return false;
}

Tabulation ComputeInterval(const Formula& formula, const Axis& axis, PointSink& sink) {
  Tabulation tabulation;
  tabulation.alongY = RunsAlongY(formula);
  WorkFileText& text = tabulation.workFile;
  text.Reserve(1 + 2 * std::size_t{axis.count});
  text.AppendLine(r6::FormatInteger(axis.count));
  RunningCoordinate abscissa{axis.start};
  const RunningCoordinate zero{r6::Real6{}};
  for (std::uint32_t i = 0; i < axis.count; ++i) {
    const RunningCoordinate& x = tabulation.alongY ? zero : abscissa;
    const RunningCoordinate& y = tabulation.alongY ? abscissa : zero;
    const TabulatedPoint point = MakePoint(x, y, EvaluateAt(formula, x, y));
    if (TakePoint(tabulation, sink, point)) {
      text.AppendNumber(abscissa.kept.digits);
      text.AppendNumber(point.digits);
    }
    abscissa.Advance(axis.step);
  }
  return tabulation;
}

Tabulation ComputeGrid(const Formula& formula, const Axis& xAxis, const Axis& yAxis,
                       PointSink& sink) {
  Tabulation tabulation;
  WorkFileText& text = tabulation.workFile;
  text.Reserve(2 + std::size_t{xAxis.count} * yAxis.count);
  text.AppendLine(r6::FormatInteger(xAxis.count));
  text.AppendLine(r6::FormatInteger(yAxis.count));
  RunningCoordinate y{yAxis.start};
  for (std::uint32_t row = 0; row < yAxis.count; ++row) {
    RunningCoordinate x{xAxis.start};
    for (std::uint32_t column = 0; column < xAxis.count; ++column) {
      const TabulatedPoint point = MakePoint(x, y, EvaluateAt(formula, x, y));
      if (TakePoint(tabulation, sink, point)) text.AppendNumber(point.digits);
      x.Advance(xAxis.step);
    }
    y.Advance(yAxis.step);
  }
  return tabulation;
}

void TabulateInterval(const Formula& formula) {
  con::Channel& out = con::Output();
  out.WriteLine(IntervalIntro::Text());
  r6::Real6 start, width;
  ReadRange(IntervalStart::Text(), IntervalEnd::Text(), start, width);
  const Axis axis = MakeAxis(start, width, ReadCount(IntervalCount::Text(), kMaxIntervalPoints));

  ShownLines shown(false, RunsAlongY(formula));
  const Tabulation tabulation = ComputeInterval(formula, axis, shown);
  shown.Flush();
  FinishWorkFile(kIntervalFileName, tabulation);
}

void TabulateGrid(const Formula& formula) {
  con::Channel& out = con::Output();
  out.WriteLine(GridIntro::Text());
  r6::Real6 start, width;
  ReadRange(GridXStart::Text(), GridXEnd::Text(), start, width);
  const Axis xAxis = MakeAxis(start, width, ReadCount(GridXCount::Text(), kMaxGridPoints));
  ReadRange(GridYStart::Text(), GridYEnd::Text(), start, width);
  const Axis yAxis = MakeAxis(start, width, ReadCount(GridYCount::Text(), kMaxGridPoints));

  ShownLines shown(true, false);
  const Tabulation tabulation = ComputeGrid(formula, xAxis, yAxis, shown);
  shown.Flush();
  FinishWorkFile(kGridFileName, tabulation);
}

}  // namespace calc
