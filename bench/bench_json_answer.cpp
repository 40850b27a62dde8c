// Reading a back-office answer into its JSON value, as every call does before its status rule:
// the body decoded with its character set and parsed with the depth limit and the call's
// deadline (JsonAnswer::parse). Answers over 256 KB are read so on a worker thread, smaller ones
// on the UI thread. CPU time of the reading thread, medians, beside their budgets; reading the
// value into records is printed beside, for reference.

#include "api/http_transport.h"
#include "api/json_answer.h"
#include "bench_invoices.h"
#include "bench_report.h"
#include "models/invoice.h"
#include "models/json_reader.h"

#include <cstdio>

namespace {

constexpr qsizetype largestAnswer = 16 * 1024 * 1024;

struct InvoiceList {
    QByteArray body;
    int count = 0;
};

// As many invoices as the largest answer the client accepts can hold.
InvoiceList largestInvoiceList() {
    InvoiceList list{"[", 0};
    for (;; ++list.count) {
        const QByteArray invoice = QByteArray::fromStdString(BenchInvoices::invoice(list.count).dump());
        if (list.body.size() + invoice.size() + 2 > largestAnswer)
            break;
        list.body += (list.count ? "," : "") + invoice;
    }
    list.body += "]";
    return list;
}

struct Figures {
    double parse;
    double records;
};

Figures measure(const QByteArray& body, int repeats) {
    const HttpAnswer answer{200, QByteArrayLiteral("application/json; charset=utf-8"), body};
    Json value;
    Figures figures{};
    figures.parse = BenchReport::medianCpu(repeats, [&] { value = JsonAnswer::parse(answer); });
    figures.records = BenchReport::medianCpu(repeats, [&] { (void)JsonReader::readList<Invoice>(value); });
    return figures;
}

} // namespace

int main() {
    const InvoiceList largest = largestInvoiceList();
    const QByteArray unpaid = BenchInvoices::answer(BenchInvoices::unpaidCount);
    const Figures large = measure(largest.body, 5);
    const Figures usual = measure(unpaid, 25);

    constexpr double megabyte = 1024 * 1024;
    std::printf("Reading an answer into its JSON value (%.2f MB: %d invoices; %.2f MB: %d invoices)\n",
                double(largest.body.size()) / megabyte, largest.count, double(unpaid.size()) / megabyte,
                BenchInvoices::unpaidCount);
    bool ok = BenchReport::under("16 MB list of invoices, parsed", large.parse / 1e3, 1000, "ms");
    ok = BenchReport::under("2,000 unpaid invoices, parsed", usual.parse / 1e3, 20, "ms") && ok;
    std::printf("%-58s %10.3f ms  (reference)\n", "16 MB list of invoices, its value read into records",
                large.records / 1e3);
    std::printf("%-58s %10.3f ms  (reference)\n", "2,000 unpaid invoices, their value read into records",
                usual.records / 1e3);
    return ok ? 0 : 1;
}
