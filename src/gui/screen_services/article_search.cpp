/*
 * Connects the outcomes of ArticleLookup to what the cashier sees: messages for the failures, a
 * picker for several matches. The picker fills the invoice line through the lookup, and its
 * closing decides where typing goes on.
 */
#include "gui/screen_services/article_search.h"

#include "components/dialogs/article_dialog.h"
#include "core/controller_registry.h"
#include "gui/screen_services/client_check.h"
#include "services/article_lookup.h"
#include "ui_kit/modal_dialog.h"

#include <functional>

ArticleSearch::ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreenRule,
                             ScreenRule pickerScreenRule, QObject* parent)
    : SearchWithPicker(registry, std::move(messageScreenRule), std::move(pickerScreenRule), parent) {
    ArticleLookup& lookup = registry.get<ArticleLookup>();
    tellNoMatchAndFailures(lookup, noMatchText);
    // The message screen is asked for when the signal arrives, so it follows the dialogs opened
    // since construction.
    connect(&lookup, &ArticleLookup::clientMissing, this,
            [this] { SnackBarService::showError(messageScreen(), ClientCheck::noClientText); });
    connect(&lookup, &ArticleLookup::severalFound, this, &ArticleSearch::_openPicker);
}

void ArticleSearch::_openPicker(const std::vector<Article>& articles, const ArticleLinePtr& line) {
    // The fill function is bound to the lookup held by the registry, not to this object, so the
    // picker can still use it later.
    auto* picker = new ArticleDialog(
        registry(), articles, line,
        std::bind_front(&ArticleLookup::fillLine, &registry().get<ArticleLookup>()), pickerScreen());
    // The picker may outlast this search object; the line is shared with it.
    connect(picker, &QDialog::finished, picker, [line](int result) {
        // Only a rejected picker returns to the code cell; other results count as a choice, and
        // the line decides how to continue.
        if (result == QDialog::Rejected)
            line->articleCodeFocus().requestFocus();
        else
            ArticleLookup::continueAfterChoice(*line);
    });
    ModalDialog::open(*picker);
}
