#pragma once

#include "support/back_office_answers.h"
#include "app/main_app.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "controllers/table_controller.h"
#include "core/json.h"
#include "models/client.h"
#include "services/client_lookup.h"
#include "support/main_window_fixture.h"
#include "ui_kit/snack_bar.h"

#include <QByteArray>
#include <QString>

// The invoice entry of the main window, for tests that type into the grid.
namespace InvoiceEntryFixture {

inline const QString articlesPath = QStringLiteral("/api/articles");
inline QString articlePath(int id) { return articlesPath + QStringLiteral("/") + QString::number(id); }
inline QString scanPath(const QString& code) { return articlesPath + QStringLiteral("/scan/") + code; }

// An article as the back-office sends it, at 20% VAT (code "4" of the fixture's VAT table).
inline Json articleJson(int id, const QString& code, const QString& name, const QString& price) {
    return Json{{"id", id},
                {"code", code.toStdString()},
                {"name", name.toStdString()},
                {"price", price.toStdString()},
                {"sales_packaging", 1},
                {"vat", {{"rate", "20.00"}, {"code", "4"}}}};
}


// Chooses a client the way the client search does: a new invoice with one empty line whose
// first cell has the focus.
inline void chooseClient(MainWindow& main) {
    main.registry.get<ClientLookup>().choose(
        Client::fromJson(Json{{"id", 7}, {"code", "C7"}, {"name", "Boulangerie Martin"}, {"city", "Lyon"}}));
}

inline const std::vector<ArticleLinePtr>& lines(MainWindow& main) {
    return main.registry.get<TableController>().lines();
}

inline QString shownText(const MainWindow& main) {
    const auto& current = main.window.snackBar()->current();
    return current ? current->text : QString();
}

} // namespace InvoiceEntryFixture
