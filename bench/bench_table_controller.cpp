// The invoice table at 10, 100 and 1,000 lines over four VAT rates: confirming a quantity
// (line + all totals), recomputing the totals, appending a line, deleting a line. After the
// usual Google Benchmark output, prints each figure against its budget.

#include "controllers/table_controller.h"
#include "controllers/vat_controller.h"
#include "core/controller_registry.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const std::vector<Vat> kVats{{QStringLiteral("20.0"), QStringLiteral("1")},
                             {QStringLiteral("10.0"), QStringLiteral("2")},
                             {QStringLiteral("5.5"), QStringLiteral("3")},
                             {QStringLiteral("2.1"), QStringLiteral("4")}};
const Rebate kRebate{1, QStringLiteral("R1"), QStringLiteral("7.5"),
                     std::vector<CascadeRebate>{{QStringLiteral("1"), 1, QStringLiteral("2")}}};

struct BenchRow : GridRow {};

// Ignores the line it is given; the parameter is there because cancelLine takes this function as
// its row factory.
GridRowPtr makeRow(const ArticleLinePtr&) {
    return std::make_shared<BenchRow>();
}

// An invoice of `lineCount` article lines spread over the four rates, totals computed.
// The VAT table every invoice here is computed with.
const VatController& vatTable() {
    // Static, because each TableController is built on a reference obtained from this registry,
    // which must outlast them all.
    static ControllerRegistry registry;
    // The lambda runs on the first call only, so the rates are set once however many invoices are
    // built.
    static const VatController& vats = [] -> const VatController& {
        VatController& table = registry.get<VatController>();
        table.setVats(kVats);
        return table;
    }();
    return vats;
}

std::unique_ptr<TableController> invoiceOf(int lineCount) {
    auto table = std::make_unique<TableController>(vatTable());
    for (int i = 0; i < lineCount; ++i) {
        auto line = std::make_shared<ArticleLine>(table->nextLineId(), i, std::nullopt, kRebate);
        line->quantityBuffer.setText(QString::number(1 + i % 9));
        const Article article{QString::number(1000 + i), QStringLiteral("Article %1").arg(i),
                              QStringLiteral("%1.%2").arg(1 + i % 97).arg(i % 100, 2, 10, QLatin1Char('0')),
                              QStringLiteral("A%1").arg(i), 1 + i % 12, kVats[i % kVats.size()]};
        line->updateFromArticle(article);
        table->addRow(makeRow(line), line, false);
    }
    // One computation after the last line, so that timing starts from an invoice whose totals are
    // up to date.
    table->updatePrices();
    return table;
}

void updateLineTotalHT(benchmark::State& state) {
    const auto table = invoiceOf(int(state.range(0)));
    // The middle line is at index 5, 50 or 500 and starts with quantity 6 at all three sizes, so
    // even the first change, to 4, is a real one.
    const ArticleLinePtr line = table->lines()[table->lines().size() / 2];
    bool toggle = false;
    for (auto _ : state) {
        // Another quantity each time, so the line's values really change and are announced.
        line->quantityBuffer.setText(toggle ? QStringLiteral("3") : QStringLiteral("4"));
        toggle = !toggle;
        table->updateLineTotalHT(*line);
    }
}

void updatePrices(benchmark::State& state) {
    const auto table = invoiceOf(int(state.range(0)));
    for (auto _ : state)
        table->updatePrices();
    // Reads the total once after the loop, so that the result counts as used.
    benchmark::DoNotOptimize(table->totalPriceTTC());
}

void appendLine(benchmark::State& state) {
    const auto table = invoiceOf(int(state.range(0)));
    for (auto _ : state) {
        // Creating the line and its row is timed along with the insertion. No article is put in
        // it.
        auto line = std::make_shared<ArticleLine>(table->nextLineId(), int(table->rows().size()), std::nullopt, kRebate);
        table->addRow(makeRow(line), line, true);
        // Removing the line untimed keeps the table at its nominal size; otherwise it would grow
        // with the number of iterations.
        state.PauseTiming();
        table->removeRow(line);
        state.ResumeTiming();
    }
}

void deleteLine(benchmark::State& state) {
    const auto table = invoiceOf(int(state.range(0)));
    const ArticleLinePtr line = table->lines()[table->lines().size() / 2];
    for (auto _ : state) {
        const auto cancelled = table->cancelLine(line, makeRow);
        // Puts the original line back in place of its copy and delete line.
        state.PauseTiming();
        // The copy marks the position, so the original goes in after it before the copy is
        // removed. The same line object is then back for the next iteration to cancel.
        table->insertRowAfterLine(cancelled.deletedLine, line, makeRow(line));
        table->removeRow(cancelled.deletedLine);
        table->resetRowsId();
        table->removeRow(cancelled.deleteLine);
        table->resetRowsId();
        table->resetLinesId();
        state.ResumeTiming();
    }
}

// The function name and argument form the run's name, such as "updateLineTotalHT/1000", by which
// main looks up the figure. The unit set here is also the one the recorded times are in.
BENCHMARK(updateLineTotalHT)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(updatePrices)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(appendLine)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(deleteLine)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Keeps the real time per iteration (in microseconds) of every run beside the usual output.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as a mean over repetitions are left out. A later run of the same
            // name replaces the earlier figure.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                microseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> microseconds;
};

// Linear growth allows 10x from 100 to 1,000 lines; the margin absorbs timer noise.
constexpr double kLinearGrowthLimit = 10.0 * 1.5;

bool printBudget(const char* what, double measured, double budget) {
    const bool ok = measured < budget;
    std::printf("%-46s %10.1f us   budget < %8.1f us   %s\n", what, measured, budget, ok ? "OK" : "DEPASSE");
    return ok;
}

// With a limit of 15, going from 40 us to 500 us is 12.5x and passes, while 620 us is 15.5x and
// does not.
bool printGrowth(const char* what, double at100, double at1000) {
    const double ratio = at1000 / at100;
    const bool ok = ratio <= kLinearGrowthLimit;
    std::printf("%-46s %10.1fx      budget <= %7.1fx      %s\n", what, ratio, kLinearGrowthLimit, ok ? "OK" : "DEPASSE");
    return ok;
}

// For figures without a budget: they leave the exit code alone.
void printFigure(const char* what, double measured) {
    std::printf("%-46s %10.1f us\n", what, measured);
}

} // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so whatever remains is reported as unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Looking up an absent name would insert a zero, so this is called only after the count has
    // been checked.
    const auto figure = [&](const std::string& name) { return reporter.microseconds[name]; };
    // Four benchmarks at three sizes make twelve names.
    if (reporter.microseconds.size() != 12)
        return 0; // a filtered run: no budget summary
    std::printf("\nInvoice table, 1,000 lines over four VAT rates\n");
    bool ok = printBudget("confirming a quantity (updateLineTotalHT)", figure("updateLineTotalHT/1000"), 1000);
    // The call stands before && ok so that its line is printed even when an earlier budget was
    // exceeded.
    ok = printGrowth("  growth from 100 to 1,000 lines", figure("updateLineTotalHT/100"),
                     figure("updateLineTotalHT/1000")) && ok;
    ok = printBudget("adding a line", figure("appendLine/1000"), 5000) && ok;
    printFigure("recomputing the totals (updatePrices)", figure("updatePrices/1000"));
    printFigure("deleting a line (copy + delete line + totals)", figure("deleteLine/1000"));
    // 2 means a budget was exceeded, as distinct from 1 for bad arguments.
    return ok ? 0 : 2;
}
