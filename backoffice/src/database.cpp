/*
 * Wraps one named SQLite connection and holds the schema of the whole back-office. Other code
 * sends its SQL through run() or scalar(), which look the connection up by name, bind the values
 * and turn an SQLite error into an exception. That exception is what makes inTransaction() roll
 * back, so statements that belong together are run inside its callback. A new file gets its tables
 * from recreateSchema(), and hasSchema() tells whether an existing file already has the expected
 * shape.
 */
#include "database.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <stdexcept>

namespace {

// Executed from top to bottom, so a table must come before its indexes. Document, payment and cash
// register amounts are INTEGER, while prices, rates, rebates and client balances are TEXT. No
// foreign key is declared: SQLite does not stop a row from naming a missing client or article, and
// deleting a document leaves its lines behind. A change here reaches an existing file only through
// recreateSchema(), which empties it, so hasSchema() needs a matching test to recognise older
// files.
const QStringList schema = {
    QStringLiteral("CREATE TABLE users (id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE,"
                   " salt BLOB NOT NULL, password_hash BLOB NOT NULL,"
                   " employee_code TEXT NOT NULL, employee_name TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL,"
                   " expires_at INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE vats (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                   " rate TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE rebates (id INTEGER PRIMARY KEY, code TEXT NOT NULL,"
                   " amount TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE cascade_rebates (id INTEGER PRIMARY KEY, rebate_id INTEGER NOT NULL,"
                   " position INTEGER NOT NULL, amount TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE clients (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                   " name TEXT NOT NULL, city TEXT NOT NULL, email TEXT, siret TEXT NOT NULL,"
                   " address TEXT NOT NULL, phone TEXT, zip_code TEXT NOT NULL,"
                   " balance TEXT NOT NULL, allowed_credit INTEGER NOT NULL,"
                   " payment_days INTEGER NOT NULL, rebate_id INTEGER,"
                   " search_text TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE stores (id INTEGER PRIMARY KEY, client_id INTEGER NOT NULL,"
                   " code TEXT NOT NULL, name TEXT NOT NULL, city TEXT, address TEXT,"
                   " zip_code TEXT, phone TEXT, email TEXT, siret TEXT)"),
    QStringLiteral("CREATE TABLE articles (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                   " ean TEXT NOT NULL UNIQUE, name TEXT NOT NULL, price TEXT NOT NULL,"
                   " sales_packaging INTEGER NOT NULL, vat_id INTEGER NOT NULL,"
                   " search_text TEXT NOT NULL DEFAULT '')"),
    QStringLiteral("CREATE TABLE payment_methods (id INTEGER PRIMARY KEY, label TEXT NOT NULL,"
                   " kind TEXT NOT NULL)"),
    // Documents of the sales cycle; their lines live in document_lines.
    QStringLiteral("CREATE TABLE orders (id INTEGER PRIMARY KEY, number TEXT NOT NULL,"
                   " client_id INTEGER NOT NULL, created_at TEXT NOT NULL, comment TEXT,"
                   " invoice_pending_id INTEGER,"
                   " total_without_tax INTEGER NOT NULL, total_vat INTEGER NOT NULL,"
                   " without_tax_1 INTEGER NOT NULL, without_tax_2 INTEGER NOT NULL,"
                   " without_tax_3 INTEGER NOT NULL, without_tax_4 INTEGER NOT NULL,"
                   " vat_1 INTEGER NOT NULL, vat_2 INTEGER NOT NULL, vat_3 INTEGER NOT NULL,"
                   " vat_4 INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE invoices_pending (id INTEGER PRIMARY KEY, number TEXT,"
                   " client_id INTEGER NOT NULL, store_code TEXT, created_at TEXT NOT NULL,"
                   " comment TEXT, due_date TEXT NOT NULL, order_id INTEGER,"
                   " invoice_id INTEGER,"
                   " total_without_tax INTEGER NOT NULL, total_vat INTEGER NOT NULL,"
                   " without_tax_1 INTEGER NOT NULL, without_tax_2 INTEGER NOT NULL,"
                   " without_tax_3 INTEGER NOT NULL, without_tax_4 INTEGER NOT NULL,"
                   " vat_1 INTEGER NOT NULL, vat_2 INTEGER NOT NULL, vat_3 INTEGER NOT NULL,"
                   " vat_4 INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE invoices (id INTEGER PRIMARY KEY, number TEXT NOT NULL UNIQUE,"
                   " client_id INTEGER NOT NULL, date TEXT NOT NULL, issued_on TEXT NOT NULL,"
                   " due_date TEXT NOT NULL, comment TEXT, remaining_amount INTEGER NOT NULL,"
                   " invoice_pending_id INTEGER,"
                   " total_without_tax INTEGER NOT NULL, total_vat INTEGER NOT NULL,"
                   " without_tax_1 INTEGER NOT NULL, without_tax_2 INTEGER NOT NULL,"
                   " without_tax_3 INTEGER NOT NULL, without_tax_4 INTEGER NOT NULL,"
                   " vat_1 INTEGER NOT NULL, vat_2 INTEGER NOT NULL, vat_3 INTEGER NOT NULL,"
                   " vat_4 INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE document_lines (id INTEGER PRIMARY KEY, document_kind TEXT NOT NULL,"
                   " document_id INTEGER NOT NULL, no_item INTEGER NOT NULL,"
                   " article_id INTEGER NOT NULL, article_code TEXT NOT NULL,"
                   " article_name TEXT NOT NULL, article_packaging INTEGER NOT NULL,"
                   " quantity INTEGER NOT NULL, unit_price TEXT NOT NULL, net_unit_price TEXT NOT NULL,"
                   " total_without_tax INTEGER NOT NULL, vat_code TEXT NOT NULL,"
                   " vat_rate TEXT NOT NULL, created_at TEXT NOT NULL)"),
    QStringLiteral("CREATE INDEX document_lines_by_document ON document_lines (document_kind, document_id)"),
    // A client found by a search is sent with its stores, last invoice and last payment.
    QStringLiteral("CREATE INDEX stores_by_client ON stores (client_id)"),
    QStringLiteral("CREATE INDEX invoices_by_client ON invoices (client_id)"),
    QStringLiteral("CREATE TABLE payments (id INTEGER PRIMARY KEY, code TEXT NOT NULL,"
                   " client_id INTEGER NOT NULL, paid_on TEXT NOT NULL, payment_date TEXT NOT NULL,"
                   " cash INTEGER NOT NULL, cheque INTEGER NOT NULL, card INTEGER NOT NULL,"
                   " transfer INTEGER NOT NULL, remaining_amount INTEGER NOT NULL,"
                   " cash_overflow INTEGER NOT NULL, credited INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE payment_lines (id INTEGER PRIMARY KEY, payment_id INTEGER NOT NULL,"
                   " payment_method_id INTEGER NOT NULL, invoice_id INTEGER NOT NULL,"
                   " amount_given INTEGER NOT NULL, amount_applied INTEGER NOT NULL)"),
    QStringLiteral("CREATE TABLE cost_catalogue (id INTEGER PRIMARY KEY, code TEXT NOT NULL UNIQUE,"
                   " label TEXT NOT NULL, tax_rate TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE cash_register_lines (id INTEGER PRIMARY KEY,"
                   " cash_register_id INTEGER NOT NULL, day TEXT NOT NULL, cost_id INTEGER NOT NULL,"
                   " cost_code TEXT NOT NULL, description TEXT, no_piece TEXT NOT NULL,"
                   " amount INTEGER NOT NULL, vat_id INTEGER NOT NULL, vat_code TEXT NOT NULL,"
                   " vat_rate TEXT NOT NULL, vat_amount INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX payments_by_client ON payments (client_id)"),
    // Searches look a typed code up first, whatever its case.
    QStringLiteral("CREATE INDEX articles_by_code ON articles (code COLLATE NOCASE)"),
    QStringLiteral("CREATE INDEX clients_by_code ON clients (code COLLATE NOCASE)"),
};

// Gives each Database a connection name of its own, ending in 0, 1, 2 and so on. Qt replaces an
// earlier connection when the same name is added again, so two objects sharing a name would break
// the first. Relaxed ordering is enough because only the uniqueness of the number matters.
QAtomicInteger<int> connectionCounter;

}  // namespace

Database::Database(const QString &filePath)
    : m_connectionName(QStringLiteral("korvell-backoffice-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    // Qt ties a connection to the thread that created it, so the object must be used from the
    // thread that constructs it.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    // SQLite creates a missing file when it opens it, so success does not mean that there are
    // tables; hasSchema() answers that.
    if (!db.open())
        throw std::runtime_error("Impossible d'ouvrir la base " + filePath.toStdString() + " : "
                                 + db.lastError().text().toStdString());
}

Database::~Database()
{
    // The handle is a temporary that is gone at the end of this statement. Qt wants no handle or
    // query left on a connection when it is removed, so results returned by run() must not outlive
    // the Database either. The false argument keeps Qt from reopening the connection just to close
    // it.
    QSqlDatabase::database(m_connectionName, false).close();
    QSqlDatabase::removeDatabase(m_connectionName);
}

// The returned query stands before its first row, so callers call next() before reading a value.
// Rows are fetched as the caller advances, and the statement can stay open until the query is
// exhausted or destroyed.
QSqlQuery Database::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Qt's SQLite driver refuses several statements in one text, which is why the schema is a list
    // of statements and not one script. Wrong SQL is reported here, before anything is bound or
    // executed.
    if (!query.prepare(sql))
        throw std::runtime_error("SQL refusé : " + query.lastError().text().toStdString());
    // Values are bound by position: the first one fills the first question mark. A null QVariant
    // is stored as NULL.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw std::runtime_error("SQL en échec : " + query.lastError().text().toStdString());
    return query;
}

// A missing row and a NULL column both answer true to isNull(), so a caller that must tell them
// apart needs run() instead.
QVariant Database::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

// SQLite transactions do not nest: calling this again from within work fails at transaction() and
// throws, which rolls the outer one back too unless work catches it. Statements that work sends
// through this same object belong to the transaction, since they share its connection.
void Database::inTransaction(const std::function<void()> &work) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction())
        throw std::runtime_error("Transaction impossible : " + db.lastError().text().toStdString());
    try {
        work();
    } catch (...) {
        db.rollback();
        // Rethrown as it came, so the caller still sees the original type, for instance an
        // ApiError and its message.
        throw;
    }
    // A commit can fail while another connection holds the file. The rollback then ends the
    // transaction, so that the connection can begin a new one.
    if (!db.commit()) {
        db.rollback();
        throw std::runtime_error("Validation impossible : " + db.lastError().text().toStdString());
    }
}

void Database::recreateSchema() const
{
    // SQLite also rolls back CREATE and DROP. If a statement of the schema fails, the old tables
    // and their rows are still there.
    inTransaction([this] {
        QSqlQuery tables = run(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        // The names are all read before the first DROP, because SQLite refuses to drop a table
        // while a SELECT is still running on the same connection. The query leaves out the sqlite_
        // tables, which are SQLite's own and cannot be dropped.
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        for (const QString &name : names) {
            // Table names come from SQLite's own catalogue, never from a request.
            run(QStringLiteral("DROP TABLE \"%1\"").arg(name));
        }
        // Dropping a table also dropped its indexes, so their names are free again when the list
        // recreates them.
        for (const QString &statement : schema)
            run(statement);
    });
}

// Looks for three marks: the users table, the search_text column of articles and the
// clients_by_code index. COUNT(*) returns a row even when nothing matches, so a missing mark reads
// as 0 and the later tests are skipped. Other differences from the schema are not noticed, so a
// new table or column needs its own test here.
bool Database::hasSchema() const
{
    // A file written before the search texts were stored, or before the codes were indexed, is
    // loaded again.
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'users'"))
               .toInt() == 1
           && scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('articles') WHERE name = 'search_text'"))
                      .toInt() == 1
           && scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'clients_by_code'"))
                      .toInt() == 1;
}
