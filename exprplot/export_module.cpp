// The export module's entry: the module's own copy of the messages set to exprplot's language,
// then the export.
#include "exprplot/export_module.h"

#include <type_traits>

#include "exprplot/export.h"

extern "C" __attribute__((visibility("default"))) bool exprplot_export_plot_1(
    const plot::WorkData& data, const plot::PlotOptions& options,
    std::optional<con::Language> language, std::string& error) {
  // The catalogue opens with the first message, if any: every reason the export gives is
  // taken through con::SystemErrorText, and PLplot's own complaints are never translated.
  if (language) con::ChooseLanguage(*language);
  return plot::ExportPlot(data, options, error);
}

// The entry's type is the one exprplot looks it up as.
static_assert(std::is_same_v<decltype(&exprplot_export_plot_1), plot::ExportEntry>);
