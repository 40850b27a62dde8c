/*
 * Fills a freshly created database with demonstration data: rates, clients, articles, cost types,
 * and documents in each stage of the sales cycle. SeedData::load recreates the schema, then runs a
 * Seeder inside one transaction. The tables below are tied together by position: a row's place
 * gives its database id, and later steps refer to clients, rebates and costs by those ids.
 * Quantities, articles and times come from one generator with a fixed seed, drawn in the order of
 * the calls, while dates are counted back from the given "now".
 */
#include "seed_data.h"

#include "catalogue_repository.h"
#include "client_repository.h"
#include "database.h"
#include "dates.h"
#include "document_lines.h"
#include "money.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// One client. The texts are UTF-8 literals, so accented ones go through QString::fromUtf8.
struct ClientSeed
{
    const char *name;
    const char *address;
    const char *zipCode;
    const char *city;
    const char *phone;
    int rebate;  // index into rebateSeeds, -1 for none
    // From 0 to 4: seedClients has four store names to give out.
    int stores;
    bool allowedCredit;
    // Days until an invoice is due; seedInvoices raises anything under 15 to 15.
    int paymentDays;
};

// One rebate and its further steps. Amounts stay decimal texts, so they reach the database exactly
// as written.
struct RebateSeed
{
    const char *code;
    const char *amount;
    // Later steps in order, stored with positions counted from 1; empty for a simple rebate.
    QList<const char *> cascade;
};

// Order matters: the row at index n gets id n + 1, and clientSeeds refers to it by index. REM10C,
// at index 1, becomes rebate 2. Add new rows at the end.
const RebateSeed rebateSeeds[] = {
    {"REM05", "5.00", {}},
    {"REM10C", "10.00", {"5.00"}},
    {"REM08C", "8.00", {"3.00", "2.00"}},
    {"REM12C", "12.50", {"2.50"}},
    {"REM03", "3.00", {}},
};

// Order matters here too: the third row becomes client 3 with code C0003, and the orders, pending
// invoices and invoices below name clients by that number. A row inserted in the middle would hand
// their documents to other clients.
const ClientSeed clientSeeds[] = {
    {"Épicerie du Marché", "4 place du Marché", "69002", "Lyon", "04 78 42 10 11", 1, 2, true, 30},
    {"Boulangerie Dupont", "18 rue Victor Hugo", "69002", "Lyon", "04 78 37 22 40", 0, 1, false, 30},
    {"Restaurant Le Bouchon Lyonnais", "7 rue Mercière", "69002", "Lyon", "04 78 92 55 63", 2, 3, true, 45},
    {"Café des Arts", "22 quai Saint-Antoine", "69002", "Lyon", "04 72 40 18 90", -1, 1, false, 30},
    {"Supérette Bellecour", "3 rue de la Charité", "69002", "Lyon", "04 78 38 14 02", 3, 2, true, 30},
    {"Hôtel du Parc", "45 boulevard des Belges", "69006", "Lyon", "04 78 24 67 31", 1, 1, true, 45},
    {"Traiteur Morel", "12 rue Garibaldi", "69006", "Lyon", "04 72 83 29 55", 4, 1, false, 30},
    {"Pâtisserie Lenôtre-Bernard", "9 cours Franklin Roosevelt", "69006", "Lyon", "04 78 52 91 04", -1, 1, false, 0},
    {"Brasserie de la Gare", "1 place Carnot", "69002", "Lyon", "04 78 37 66 20", 0, 2, true, 30},
    {"Cave à vins Saint-Jean", "28 rue Saint-Jean", "69005", "Lyon", "04 78 42 73 08", 2, 1, false, 30},
    {"Fromagerie Les Alpages", "15 rue de Brest", "69002", "Lyon", "04 78 37 44 19", -1, 1, false, 30},
    {"Crêperie Bretonne", "6 rue Sainte-Catherine", "69001", "Lyon", "04 78 28 13 77", 4, 1, false, 0},
    {"Cantine scolaire de Villeurbanne", "30 avenue Henri Barbusse", "69100", "Villeurbanne", "04 72 65 80 00", 3, 4, true, 60},
    {"Pizzeria Bella Napoli", "41 cours Émile Zola", "69100", "Villeurbanne", "04 78 84 36 52", 0, 1, false, 30},
    {"Snack Le Carré", "2 rue Paul Verlaine", "69100", "Villeurbanne", "04 78 93 21 48", -1, 1, false, 0},
    {"Maison de retraite Les Tilleuls", "17 chemin des Tilleuls", "69300", "Caluire-et-Cuire", "04 72 27 45 90", 1, 2, true, 45},
    {"Bar-Tabac Le Balto", "54 Grande Rue de la Croix-Rousse", "69004", "Lyon", "04 78 28 57 33", -1, 1, false, 30},
    {"Épicerie fine Maison Pélissier", "8 rue Auguste Comte", "69002", "Lyon", "04 78 42 02 65", 2, 1, true, 30},
    {"Boucherie Charcuterie Giraud", "23 rue Paul Bert", "69003", "Lyon", "04 78 60 12 84", 4, 1, false, 30},
    {"Primeur Au Jardin de Lucie", "11 place Guichard", "69003", "Lyon", "04 78 62 39 17", -1, 1, false, 0},
    {"Restaurant Les Terrasses", "5 montée du Gourguillon", "69005", "Lyon", "04 78 42 88 61", 3, 2, true, 45},
    {"Camping Les Rives de Saône", "route de Trévoux", "69250", "Neuville-sur-Saône", "04 78 91 20 32", 0, 1, false, 30},
    {"Association Les Amis du Quartier", "10 rue Chevreul", "69007", "Lyon", "04 78 72 50 26", -1, 0, false, 30},
    {"Salon de thé Madeleine", "19 rue de la République", "69002", "Lyon", "04 78 37 95 48", 4, 1, false, 30},
    {"Kebab Istanbul Grill", "72 avenue Berthelot", "69007", "Lyon", "04 78 58 14 63", -1, 1, false, 0},
    {"Cuisine centrale de Vénissieux", "2 boulevard Lénine", "69200", "Vénissieux", "04 72 21 44 00", 2, 3, true, 60},
    {"Hôtel-restaurant Le Relais", "88 route de Lyon", "69130", "Écully", "04 78 33 19 52", 1, 2, true, 45},
    {"Food-truck Le Gourmet Nomade", "14 rue Jangot", "69007", "Lyon", "06 12 45 78 90", -1, 1, false, 0},
    {"Bistrot du Port", "3 quai Arloing", "69009", "Lyon", "04 78 83 27 14", 0, 1, false, 30},
    {"Comité d'entreprise Rhône Industries", "120 rue Garibaldi", "69003", "Lyon", "04 72 34 60 00", 3, 2, true, 60},
};

// One product, sold in each of the five formats of its kind.
struct ProductSeed
{
    const char *name;
    // A code and not a rate; it must be one of the codes "1" to "4" inserted by seedReferenceData.
    const char *vatCode;
    // Price in euros of the format whose factor is 1.0: the kilo, the litre or the single piece.
    double basePrice;
    int formats;  // index into formatSeeds
};

// One way of packing a product.
struct FormatSeed
{
    const char *label;
    // Multiplies the base price. Larger formats cost less per unit: 5 kg at 4.4 instead of 5, a
    // carton of 24 at 20.5 instead of 24.
    double priceFactor;
    int salesPackaging;
};

// Five formats per kind of product: by weight, by volume, by count.
const FormatSeed formatSeeds[3][5] = {
    {{"500 g", 0.55, 10}, {"1 kg", 1.0, 10}, {"2,5 kg", 2.3, 4}, {"5 kg", 4.4, 2}, {"Bio 1 kg", 1.45, 6}},
    {{"25 cl", 0.35, 24}, {"50 cl", 0.6, 12}, {"1 L", 1.0, 6}, {"1,5 L", 1.35, 6}, {"5 L", 4.2, 1}},
    {{"à l'unité", 1.0, 1}, {"lot de 6", 5.6, 1}, {"carton de 12", 10.8, 1}, {"carton de 24", 20.5, 1},
     {"colis de 48", 39.0, 1}},
};

// Sixty products in five formats each make 300 articles, A0001 to A0300. Adding a row raises the
// article count that randomLines draws from, and so changes the contents of the seeded documents.
const ProductSeed productSeeds[] = {
    {"Farine de blé T55", "3", 1.15, 0}, {"Sucre en poudre", "3", 1.35, 0}, {"Riz long grain", "3", 2.10, 0},
    {"Pâtes coquillettes", "3", 1.60, 0}, {"Lentilles vertes", "3", 3.20, 0}, {"Café moulu pur arabica", "3", 11.90, 0},
    {"Chocolat en poudre", "3", 6.40, 0}, {"Sel de Guérande", "3", 2.80, 0}, {"Semoule de blé fine", "3", 1.90, 0},
    {"Haricots blancs secs", "3", 3.60, 0}, {"Huile de tournesol", "3", 2.45, 1}, {"Huile d'olive vierge extra", "3", 9.80, 1},
    {"Lait demi-écrémé UHT", "3", 1.05, 1}, {"Jus d'orange pur jus", "3", 2.30, 1}, {"Eau minérale plate", "3", 0.55, 1},
    {"Eau gazeuse", "3", 0.75, 1}, {"Limonade artisanale", "3", 1.90, 1}, {"Sirop de grenadine", "3", 3.40, 1},
    {"Vinaigre de vin rouge", "3", 1.70, 1}, {"Crème fraîche épaisse", "3", 4.20, 1},
    {"Œufs frais plein air", "3", 0.32, 2}, {"Baguette précuite", "3", 0.45, 2}, {"Croissant pur beurre surgelé", "3", 0.55, 2},
    {"Yaourt nature", "3", 0.38, 2}, {"Conserve de tomates pelées", "3", 1.25, 2},
    {"Sandwich jambon-beurre", "2", 3.20, 2}, {"Salade composée niçoise", "2", 5.90, 2}, {"Quiche lorraine", "2", 4.50, 2},
    {"Plat cuisiné lasagnes", "2", 6.80, 2}, {"Pizza margherita surgelée", "2", 4.90, 2}, {"Wrap poulet curry", "2", 4.20, 2},
    {"Soupe de légumes", "2", 3.60, 1}, {"Café en grains torréfié", "2", 14.50, 0}, {"Glace vanille bac", "2", 7.90, 1},
    {"Vin rouge Côtes-du-Rhône", "1", 6.90, 1}, {"Vin blanc Mâcon-Villages", "1", 8.40, 1}, {"Bière blonde pression", "1", 3.10, 1},
    {"Cidre brut de Normandie", "1", 3.80, 1}, {"Pastis de Marseille", "1", 19.90, 1}, {"Crème de cassis", "1", 12.50, 1},
    {"Liquide vaisselle", "1", 2.20, 1}, {"Nettoyant multi-surfaces", "1", 3.10, 1}, {"Javel concentrée", "1", 1.80, 1},
    {"Savon liquide mains", "1", 2.90, 1}, {"Sacs poubelle 50 L", "1", 4.60, 2}, {"Essuie-tout", "1", 1.95, 2},
    {"Papier toilette", "1", 0.70, 2}, {"Serviettes en papier", "1", 2.40, 2}, {"Gobelets carton", "1", 3.50, 2},
    {"Barquettes aluminium", "1", 5.20, 2}, {"Film étirable alimentaire", "1", 6.90, 2}, {"Gants nitrile", "1", 8.50, 2},
    {"Charbon de bois", "1", 7.40, 0}, {"Ampoule LED", "1", 4.90, 2},
    {"Quotidien régional", "4", 1.30, 2}, {"Hebdomadaire d'information", "4", 3.90, 2},
    {"Magazine de cuisine", "4", 5.50, 2}, {"Guide gastronomique", "4", 14.90, 2},
    {"Revue professionnelle de l'hôtellerie", "4", 7.20, 2}, {"Journal sportif", "4", 1.40, 2},
};

// Appends the Luhn check digit. For "1234", read from the right: 4 doubled is 8, 3 stays, 2
// doubled is 4, 1 stays; the sum is 16, the digit 4 and the result "12344".
QString luhnCompleted(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int digit = digits[digits.size() - 1 - i].digitValue();
        // The rightmost digit is doubled, because the check digit added after it will take the
        // undoubled last place.
        if (i % 2 == 0) {
            digit *= 2;
            // Same as adding the two digits of the doubled value: 7 gives 14, then 5.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return digits + QString::number((10 - sum % 10) % 10);
}

// Writes the data set step by step through the same repositories and line writer as the rest of
// the program, with plain SQL for the other tables. It is meant for empty tables and a single run,
// since it assumes that ids start at 1.
class Seeder
{
public:
    // The constant seed makes the generator give the same sequence on each run, so the
    // demonstration data stays recognisable.
    Seeder(const Database &database, const QDateTime &now)
        : m_database(database), m_now(now), m_random(20240917), m_lines(database),
          m_clients(database), m_catalogue(database)
    {
    }

    // The order is fixed by the references: clients point to rebates, articles to VAT codes, and
    // documents need clients, rebates and articles. Moving a step that draws random values also
    // changes what the later ones draw.
    void run()
    {
        seedReferenceData();
        seedClients();
        seedArticles();
        seedCosts();
        seedOrders();
        seedPendingInvoices();
        seedInvoices();
    }

private:
    // Both ends are included; bounded() leaves out its upper limit, hence the + 1.
    int random(int low, int high) { return int(m_random.bounded(low, high + 1)); }

    // Built as text, so leading zeros are kept and the length is exactly the one asked for.
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::number(random(0, 9));
        return text;
    }

    // Inserts VAT rates, payment methods and rebates. The VAT rows are written in code order, so
    // ids and codes match from 1 to 4, which the cash register line in seedCosts uses.
    void seedReferenceData()
    {
        const std::pair<const char *, const char *> vats[] = {
            {"1", "20.00"}, {"2", "10.00"}, {"3", "5.50"}, {"4", "2.10"}};
        for (const auto &[code, rate] : vats)
            m_database.run(QStringLiteral("INSERT INTO vats (code, rate) VALUES (?, ?)"), {code, rate});
        const std::pair<const char *, const char *> methods[] = {
            {"Espèces", "cash"}, {"Chèque", "cheque"}, {"Carte bancaire", "card"}, {"Virement", "transfer"}};
        for (const auto &[label, kind] : methods)
            m_database.run(QStringLiteral("INSERT INTO payment_methods (label, kind) VALUES (?, ?)"),
                           {QString::fromUtf8(label), kind});
        for (const RebateSeed &rebate : rebateSeeds) {
            // The id is kept because the cascade steps below refer to it.
            const qint64 id = m_database.run(QStringLiteral("INSERT INTO rebates (code, amount) VALUES (?, ?)"),
                                             {rebate.code, rebate.amount}).lastInsertId().toLongLong();
            // Incremented before use, so REM08C gets 3.00 at position 1 and 2.00 at position 2.
            int position = 0;
            for (const char *step : rebate.cascade)
                m_database.run(QStringLiteral("INSERT INTO cascade_rebates (rebate_id, position, amount)"
                                              " VALUES (?, ?, ?)"),
                               {id, ++position, step});
        }
    }

    void seedClients()
    {
        int number = 0;
        for (const ClientSeed &seed : clientSeeds) {
            ++number;
            // The third client gets C0003; store codes are built on it.
            const QString code = QStringLiteral("C%1").arg(number, 4, 10, QLatin1Char('0'));
            const QString name = QString::fromUtf8(seed.name);
            // A SIRET has 14 digits: the fixed 8, twelve random digits and the Luhn digit.
            const QString siret = luhnCompleted(QStringLiteral("8") + digits(12));
            // Decomposing splits an accented letter into its base letter and a mark; the
            // expression then drops marks, spaces and punctuation. "Épicerie du Marché" becomes
            // "epiceriedumarche", and longer names are cut at 18 letters.
            const QString mailbox = name.normalized(QString::NormalizationForm_D)
                                        .toLower()
                                        .remove(QRegularExpression(QStringLiteral("[^a-z]")))
                                        .left(18);
            NewClient client;
            client.code = code;
            client.name = name;
            client.city = QString::fromUtf8(seed.city);
            client.email = QStringLiteral("contact@%1.fr").arg(mailbox);
            client.siret = siret;
            client.address = QString::fromUtf8(seed.address);
            client.phone = QString::fromUtf8(seed.phone);
            client.zipCode = QString::fromUtf8(seed.zipCode);
            // Clients 7, 14, 21 and 28 start with a balance, so both cases can be seen.
            client.balance = number % 7 == 0 ? QStringLiteral("25.00") : QStringLiteral("0.00");
            client.allowedCredit = seed.allowedCredit;
            client.paymentDays = seed.paymentDays;
            // Turns the index into the rebate's id; with -1 the client keeps no rebate.
            if (seed.rebate >= 0)
                client.rebateId = seed.rebate + 1;
            const qint64 id = ClientRepository(m_database).addClient(client);
            static const char *storeNames[] = {"Magasin principal", "Dépôt", "Boutique centre-ville", "Annexe"};
            for (int s = 0; s < seed.stores; ++s) {
                // A store shares the first nine digits of its client's SIRET, followed by its own
                // number on four digits and a new Luhn digit: store 2 has those nine digits, 0002,
                // then the check digit. The email is left null.
                m_database.run(
                    QStringLiteral("INSERT INTO stores (client_id, code, name, city, address, zip_code, phone,"
                                   " email, siret) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, QStringLiteral("%1-M%2").arg(code).arg(s + 1),
                     QStringLiteral("%1 - %2").arg(name, QString::fromUtf8(storeNames[s])),
                     QString::fromUtf8(seed.city), QString::fromUtf8(seed.address), seed.zipCode, seed.phone,
                     QVariant(), luhnCompleted(siret.left(9) + QStringLiteral("%1").arg(s + 1, 4, 10, QLatin1Char('0')))});
            }
        }
    }

    // Makes one article for each product and format. The running number gives both the article
    // code and the barcode, so neither repeats.
    void seedArticles()
    {
        int number = 0;
        for (const ProductSeed &product : productSeeds) {
            for (const FormatSeed &format : formatSeeds[product.formats]) {
                ++number;
                // Twelve digits, the prefix and eight from the running number: article 1 gives
                // 100000 + 7, written 00100007, hence 376000100007. The check digit makes it
                // thirteen.
                const QString twelve = QStringLiteral("3760%1").arg(100000 + number * 7, 8, 10, QLatin1Char('0'));
                const QString ean = twelve + QString::number(SeedData::eanCheckDigit(twelve));
                // Flour at 1.15 in 500 g costs 1.15 × 0.55 = 0.6325, so 63 cents. The floor of 5
                // cents below guards against a very small base price; the cheapest article now, 25
                // cl of still water, is at 19 cents.
                const qint64 price = money::roundToCents(product.basePrice * format.priceFactor);
                CatalogueRepository(m_database)
                    .addArticle({QStringLiteral("A%1").arg(number, 4, 10, QLatin1Char('0')), ean,
                                 QStringLiteral("%1 %2").arg(QString::fromUtf8(product.name),
                                                             QString::fromUtf8(format.label)),
                                 money::centsText(std::max<qint64>(price, 5)), format.salesPackaging,
                                 QString::fromUtf8(product.vatCode)});
            }
        }
    }

    // Inserts the kinds of cash expense, then two expenses dated today so that the cash register
    // is not empty.
    void seedCosts()
    {
        const std::tuple<const char *, const char *, const char *> costs[] = {
            {"F01", "Fournitures de bureau", "20.00"},     {"F02", "Produits d'entretien", "20.00"},
            {"F03", "Timbres et affranchissement", "0.00"}, {"F04", "Carburant", "20.00"},
            {"F05", "Petit matériel", "20.00"},             {"F06", "Repas et réception", "10.00"},
            {"F07", "Parking et péage", "20.00"},           {"F08", "Boissons pour le personnel", "5.50"},
            {"F09", "Dépannage et réparation", "20.00"},    {"F10", "Pourboires et divers", "0.00"},
        };
        for (const auto &[code, label, rate] : costs)
            m_database.run(QStringLiteral("INSERT INTO cost_catalogue (code, label, tax_rate) VALUES (?, ?, ?)"),
                           {code, QString::fromUtf8(label), rate});
        const QString today = dates::isoDay(m_now.date());
        // The two lines name costs by id, 3 for F03 and 2 for F02, so the first rows of the list
        // above must keep their places. Amounts are in cents with tax included: 2400 at 20 % is
        // 2000 plus 400 of VAT. The stamps carry no VAT, and as no row of vats has a zero rate
        // their vat_id is 0.
        m_database.run(QStringLiteral(
                           "INSERT INTO cash_register_lines (cash_register_id, day, cost_id, cost_code, description,"
                           " no_piece, amount, vat_id, vat_code, vat_rate, vat_amount) VALUES"
                           " (1, ?, 3, 'F03', 'Timbres et affranchissement', '0412', 1290, 0, '0', '0.00', 0),"
                           " (1, ?, 2, 'F02', 'Produits d''entretien', '0413', 2400, 1, '1', '20.00', 400)"),
                       {today, today});
    }

    // Two to six lines of one to eight units at the catalogue price. The same article may be drawn
    // twice and then fills two lines.
    QList<NewLine> randomLines()
    {
        const int articleCount = m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM articles")).toInt();
        QList<NewLine> lines;
        const int count = random(2, 6);
        for (int i = 0; i < count; ++i) {
            // Used without a test below, because the articles were inserted into an empty table
            // and their ids run from 1 to the count with no gap. Removing articles before this
            // step would break that.
            const auto article = m_catalogue.articleFacts(random(1, articleCount));
            const double price = m_database.scalar(QStringLiteral("SELECT price FROM articles WHERE id = ?"),
                                                   {article->id}).toDouble();
            lines.append({*article, random(1, 8), price});
        }
        return lines;
    }

    // A moment on that day, at the given hour with random minutes and seconds.
    QDateTime daysAgo(int days, int hour)
    {
        return QDateTime(m_now.date().addDays(-days), QTime(hour, random(0, 59), random(0, 59)));
    }

    // Ten zeros for the two totals, the four amounts without tax and the four VAT amounts. They
    // are placed in the SQL text itself, so those ten columns must come last in each insert that
    // uses them.
    static constexpr const char *zeroTotals = "0, 0, 0, 0, 0, 0, 0, 0, 0, 0";

    // Creates orders without a link to a pending invoice, so SalesService::pendingFromOrder can
    // still be tried on them.
    void seedOrders()
    {
        // (client id, days ago); client 3 has several waiting orders.
        const std::pair<int, int> orders[] = {{3, 1}, {3, 2}, {3, 4}, {1, 1}, {6, 0}, {10, 3},
                                              {13, 2}, {16, 5}, {21, 1}, {26, 6}};
        int number = 0;
        for (const auto &[clientId, days] : orders) {
            ++number;
            const QDateTime created = daysAgo(days, random(8, 17));
            // The number takes its year from the order's own date, so around New Year the seeded
            // orders may show two different years. Every third order carries a delivery comment,
            // the others a null one.
            const qint64 id = m_database.run(
                QStringLiteral("INSERT INTO orders (number, client_id, created_at, comment, total_without_tax,"
                               " total_vat, without_tax_1, without_tax_2, without_tax_3, without_tax_4, vat_1,"
                               " vat_2, vat_3, vat_4) VALUES (?, ?, ?, ?, %1)").arg(zeroTotals),
                {QStringLiteral("CMD-%1-%2").arg(created.date().year()).arg(number, 4, 10, QLatin1Char('0')),
                 clientId, dates::timestamp(created),
                 number % 3 == 0 ? QVariant(QStringLiteral("Livraison avant 10 h")) : QVariant()})
                                   .lastInsertId()
                                   .toLongLong();
            // The lines take the order's creation time, not the time of seeding.
            m_lines.replace(DocumentKind::Order, id, randomLines(), m_clients.rebateRates(clientId),
                            dates::timestamp(created));
        }
    }

    // Creates pending invoices that are not yet invoiced, numbered from their id in the same
    // format as SalesService uses.
    void seedPendingInvoices()
    {
        // Client 3 again has several; the others one each.
        const std::pair<int, int> pendings[] = {{3, 0}, {3, 3}, {5, 1}, {8, 2}, {12, 0}, {17, 4}, {27, 1}};
        for (const auto &[clientId, days] : pendings) {
            const QDateTime created = daysAgo(days, random(8, 17));
            const auto client = m_clients.facts(clientId);
            // The store code is that of the client's first store, so a client listed here needs at
            // least one; client 23 has none. The due date is the last day of the month of
            // creation, not the client's payment terms.
            const qint64 id = m_database.run(
                QStringLiteral("INSERT INTO invoices_pending (client_id, store_code, created_at, comment, due_date,"
                               " total_without_tax, total_vat, without_tax_1, without_tax_2, without_tax_3,"
                               " without_tax_4, vat_1, vat_2, vat_3, vat_4) VALUES (?, ?, ?, ?, ?, %1)")
                    .arg(zeroTotals),
                {clientId, QStringLiteral("%1-M1").arg(client->code), dates::timestamp(created),
                 days == 0 ? QStringLiteral("À préparer pour 14 h") : QString(),
                 dates::frenchDate(dates::lastDayOfMonth(created.date()))})
                                   .lastInsertId()
                                   .toLongLong();
            m_database.run(QStringLiteral("UPDATE invoices_pending SET number = ? WHERE id = ?"),
                           {QStringLiteral("FP-%1").arg(id, 6, 10, QLatin1Char('0')), id});
            m_lines.replace(DocumentKind::Pending, id, randomLines(), m_clients.rebateRates(clientId),
                            dates::timestamp(created));
        }
    }

    // Creates invoices directly, without a pending invoice behind them. Part payment shows only in
    // the remaining amount: no payment rows are written.
    void seedInvoices()
    {
        // (client id, days ago, part paid in percent). Due dates follow each client's terms, so the
        // older ones are past due.
        const std::tuple<int, int, int> invoices[] = {
            {1, 75, 0}, {1, 20, 40}, {3, 95, 0}, {3, 50, 0}, {3, 10, 0}, {5, 40, 50}, {6, 65, 0},
            {9, 15, 0}, {13, 100, 25}, {13, 35, 0}, {16, 55, 0}, {18, 8, 0}, {21, 70, 0}, {26, 45, 60},
            {27, 25, 0}, {30, 90, 0}, {30, 12, 0}, {2, 30, 100}, {11, 60, 100}};
        for (const auto &[clientId, days, paidPercent] : invoices) {
            const QDate issued = m_now.date().addDays(-days);
            const auto client = m_clients.facts(clientId);
            // All rows start with the same temporary number, and each gets its final one before
            // the next insert. With 60 payment days, client 30's invoice from 90 days ago was due
            // 30 days ago, while the one from 12 days ago has 48 days left.
            const qint64 id = m_database.run(
                QStringLiteral("INSERT INTO invoices (number, client_id, date, issued_on, due_date, remaining_amount,"
                               " total_without_tax, total_vat, without_tax_1, without_tax_2, without_tax_3,"
                               " without_tax_4, vat_1, vat_2, vat_3, vat_4) VALUES (?, ?, ?, ?, ?, 0, %1)")
                    .arg(zeroTotals),
                {QStringLiteral("provisoire"), clientId, dates::frenchDate(issued), dates::isoDay(issued),
                 dates::frenchDate(issued.addDays(std::max(client->paymentDays, 15)))})
                                   .lastInsertId()
                                   .toLongLong();
            // The totals come from the lines just written, so the paid part can be worked out only
            // after this call.
            const DocumentTotals totals = m_lines.replace(DocumentKind::Invoice, id, randomLines(),
                                                          m_clients.rebateRates(clientId),
                                                          dates::timestamp(QDateTime(issued, QTime(9, 0))));
            // Whole cents, multiplied before dividing so that the percentage is not lost. The
            // remainder is dropped: 25 % of 12347 is 3086, which leaves 9261 to pay. At 100 %
            // nothing remains.
            const qint64 paid = totals.totalWithTax() * paidPercent / 100;
            m_database.run(QStringLiteral("UPDATE invoices SET number = ?, remaining_amount = ? WHERE id = ?"),
                           {QStringLiteral("FA%1-%2").arg(issued.year()).arg(id, 6, 10, QLatin1Char('0')),
                            totals.totalWithTax() - paid, id});
        }
    }

    const Database &m_database;
    // Fixed for the whole run, so every date is counted from the same day even if midnight passes
    // meanwhile.
    QDateTime m_now;
    // Shared by all steps: one more draw anywhere shifts the values that follow.
    QRandomGenerator m_random;
    DocumentLines m_lines;
    ClientRepository m_clients;
    CatalogueRepository m_catalogue;
};

}  // namespace

// Weights the digits 1, 3, 1, 3 from the left, then completes the sum to a multiple of ten. For
// 376000100007 the sum is 3 + 21 + 6 + 1 + 21 = 52, so the digit is 8. The text must hold at least
// twelve digits, as each position is read without a length test.
int SeedData::eanCheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelveDigits[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

// The schema comes first because the Seeder relies on empty tables. One transaction around all the
// inserts means a single commit instead of one for each row.
void SeedData::load(const Database &database, const QDateTime &now)
{
    database.recreateSchema();
    database.inTransaction([&] { Seeder(database, now).run(); });
}
