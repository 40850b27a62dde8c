// The demo back-office's article and client searches with a catalogue of 10,000 articles and
// 2,000 clients: each query sent as the cash desk sends it (GET /api/articles?q=..., GET
// /api/clients?q=...) through a real HTTP request on loopback to the server in this process.
// The figure is CPU time of the thread running the server and the event loop (the server's
// routing, SQL, JSON, and the loop's handling of the request), the median of 25 requests per
// query; the worst query is judged. Network latency and the HTTP client's own thread are left
// out.

#include "back_office_fixture.h"
#include "bench_report.h"
#include "catalogue_repository.h"
#include "client_repository.h"

#include <QGuiApplication>
#include <QUrlQuery>

namespace {

// Fills the catalogue up to `articles` articles and `clients` clients, written the way every
// record is written (with its search text).
void grow(const Database& database, int articles, int clients) {
    static const char* products[] = {"Vis inox", "Pain de mie", "Farine T55", "Huile d'olive", "Café moulu",
                                      "Sucre roux", "Levure fraîche", "Beurre doux", "Chocolat noir", "Sel fin"};
    static const char* towns[] = {"Lyon", "Villeurbanne", "Vénissieux", "Bron", "Caluire", "Écully"};
    static const char* trades[] = {"Boulangerie", "Épicerie", "Quincaillerie", "Café", "Restaurant"};
    const CatalogueRepository catalogue(database);
    const qint64 existingArticles = database.scalar(QStringLiteral("SELECT COUNT(*) FROM articles")).toLongLong();
    database.inTransaction([&] {
        for (qint64 i = existingArticles; i < articles; ++i) {
            catalogue.addArticle({QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("37609%1").arg(i, 8, 10, QLatin1Char('0')),
                                  QStringLiteral("%1 %2 g").arg(QString::fromUtf8(products[i % 10])).arg(50 + i % 950),
                                  QStringLiteral("%1.%2").arg(1 + i % 40).arg(i % 100, 2, 10, QLatin1Char('0')),
                                  1 + i % 12, QString::number(1 + i % 4)});
        }
    });
    const ClientRepository people(database);
    const qint64 existingClients = database.scalar(QStringLiteral("SELECT COUNT(*) FROM clients")).toLongLong();
    database.inTransaction([&] {
        for (qint64 i = existingClients; i < clients; ++i) {
            NewClient client;
            client.code = QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
            client.name = QStringLiteral("%1 %2").arg(QString::fromUtf8(trades[i % 5])).arg(i);
            client.city = QString::fromUtf8(towns[i % 6]);
            client.siret = QStringLiteral("80000000%1").arg(i, 6, 10, QLatin1Char('0'));
            client.address = QStringLiteral("%1 rue de la République").arg(1 + i % 200);
            client.phone = QStringLiteral("04 78 00 00 00");
            client.zipCode = QStringLiteral("69000");
            client.balance = QStringLiteral("0.00");
            people.addClient(client);
        }
    });
}

double medianCpuOf(BackOfficeFixture& backOffice, const QString& path, const QString& query, int& found) {
    QUrlQuery parameters;
    parameters.addQueryItem(QStringLiteral("q"), query);
    const QString url = path + QStringLiteral("?") + parameters.toString(QUrl::FullyEncoded);
    return BenchReport::medianCpu(25, [&] {
        const HttpAnswer answer = backOffice.get(url);
        if (answer.status != 200)
            qFatal("%s answered %d", qPrintable(url), answer.status);
        found = int(answer.array().size());
    });
}

} // namespace

int main(int argc, char** argv) {
    BenchReport::offscreenUnlessChosen();
    // The back-office writes its invoice documents with Qt's PDF writer, which needs Gui.
    QGuiApplication application(argc, argv);
    BackOfficeFixture backOffice;
    backOffice.logIn();
    grow(backOffice.database(), 10'000, 2'000);

    std::printf("Demo back-office searches, 10,000 articles and 2,000 clients (median CPU per request)\n");
    double worst = 0;
    const std::pair<const char*, QStringList> searches[] = {
        {"/api/articles", {QStringLiteral("vis"), QStringLiteral("pain de mie"), QStringLiteral("B00042"),
                           QStringLiteral("chocolat 75"), QStringLiteral("zzz")}},
        {"/api/clients", {QStringLiteral("boul"), QStringLiteral("epicerie lyon"), QStringLiteral("D00042"),
                          QStringLiteral("café 12"), QStringLiteral("zzz")}},
    };
    for (const auto& [path, queries] : searches) {
        for (const QString& query : queries) {
            int found = 0;
            const double cpu = medianCpuOf(backOffice, QString::fromLatin1(path), query, found);
            worst = std::max(worst, cpu);
            std::printf("  %-14s q=%-14s %4d found %10.3f ms\n", path, qPrintable(query), found, cpu / 1000);
        }
    }
    const bool ok = BenchReport::under("slowest search", worst / 1000, 5, "ms");
    return ok ? 0 : 2;
}
