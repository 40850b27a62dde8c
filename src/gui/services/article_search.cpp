/*
 * Turns text typed in an invoice line into a filled line. A search needs a chosen client, then
 * goes through the latest-search guard, and the answer branches on how many articles came back:
 * none gives a notice, one is fetched again and filled in, several go to a picker. The single
 * match and the picker's choice both end in the static fillLine, which needs no search object. The
 * line is held weakly while the search is on its way and shared from the moment its answer is
 * handled.
 */
#include "gui/services/article_search.h"

#include "api/api_service.h"
#include "components/dialogs/article_dialog.h"
#include "components/dialogs/article_needed_dialog.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/services/client_check.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

ArticleSearch::ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                             QObject* parent)
    : SearchWithPicker(registry, std::move(messageScreen), std::move(pickerScreen), defaultDelay, parent) {}

void ArticleSearch::search(const QString& query, const ArticleLinePtr& line) {
    if (!ClientCheck::chosenClientOrShowError(registry().get<ClientController>(), messageScreen()))
        return;
    // Loading goes on before the request is sent, so whichever branch handles a current answer has
    // to turn it off: a match list, a failure or a dropped line.
    setLoading(true);
    // The weak pointer keeps a waiting search from holding on to a line that has left the invoice.
    latest().start(
        [this, query, weakLine = std::weak_ptr<ArticleLine>(line)](
            const LatestSearch::StillCurrent& stillCurrent) { _send(query, weakLine, stillCurrent); });
}

void ArticleSearch::_send(const QString& query, const std::weak_ptr<ArticleLine>& weakLine,
                          const LatestSearch::StillCurrent& stillCurrent) {
    const auto failed = [this, stillCurrent](const AppError& error) {
        if (!stillCurrent())
            return;
        setLoading(false);
        SnackBarService::showError(messageScreen(), error);
    };
    registry().get<ApiService>().getArticles(
        this, query,
        [this, weakLine, stillCurrent](std::vector<Article> articles) {
            // An overtaken answer leaves the loading state alone, because it now belongs to the
            // newer search.
            if (!stillCurrent())
                return;
            if (const ArticleLinePtr line = weakLine.lock())
                _onMatches(articles, line);
            else
                setLoading(false); // the line was dropped with its invoice meanwhile
        },
        failed);
}

void ArticleSearch::_onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line) {
    setLoading(false);
    if (articles.empty()) {
        SnackBarService::showNotice(messageScreen(), noMatchText);
        line->articleCodeFocus().requestFocus();
    } else if (articles.size() == 1) {
        // fillLine reports through callbacks, and the focus does not wait for them:
        // handleArticleChosen judges the line by the text its cells hold at that moment.
        _fetchAndFill(articles.front(), line);
        handleArticleChosen(*line);
    } else {
        _openPicker(articles, line);
    }
}

void ArticleSearch::fillLine(ControllerRegistry& registry, QObject* context, const Article& article,
                             const ArticleLinePtr& line, std::function<void(bool found)> answered,
                             std::function<void(const AppError&)> failed) {
    // The id comes as text and the request needs a number. Text that does not parse goes to
    // `failed` and nothing is sent.
    qint64 id = 0;
    try {
        id = NumberText::parseInteger(article.id);
    } catch (const AppError& error) {
        failed(error);
        return;
    }
    // The callback shares ownership of the line, so the line lasts until the answer, but it holds
    // the registry by reference, so the registry must outlive the request. `failed` is copied
    // because both a server failure and a failed update use it.
    registry.get<ApiService>().getArticle(
        context, id,
        [&registry, line, answered = std::move(answered), failed](std::optional<Article> fetched) {
            if (!fetched) {
                answered(false); // gone from the catalogue: the line stays as it was
                return;
            }
            try {
                registry.get<TableController>().updateLine(*line, *fetched);
            } catch (const AppError& error) {
                failed(error);
                return;
            }
            answered(true);
        },
        failed);
}

void ArticleSearch::_fetchAndFill(const Article& article, const ArticleLinePtr& line) {
    fillLine(
        registry(), this, article, line, [](bool) {},
        [this](const AppError& error) { SnackBarService::showError(messageScreen(), error); });
}

void ArticleSearch::_openPicker(std::vector<Article> articles, const ArticleLinePtr& line) {
    // The picker's loader captures this pointer and not the search object, which may be gone when
    // the cashier chooses.
    ControllerRegistry* shared = &registry();
    auto* picker = new ArticleDialog(
        *shared, std::move(articles), line,
        [shared](QObject* context, const Article& article, const ArticleLinePtr& chosenFor,
                 ArticleDialog::Answered answered, ArticleDialog::Failed failed) {
            fillLine(*shared, context, article, chosenFor, std::move(answered), std::move(failed));
        },
        pickerScreen());
    // The picker may outlast this search object; the line is shared with it.
    connect(picker, &QDialog::finished, picker, [line](int result) {
        if (result == QDialog::Rejected)
            line->articleCodeFocus().requestFocus();
        else
            handleArticleChosen(*line);
    });
    ModalDialog::open(*picker);
}

void ArticleSearch::handleArticleChosen(ArticleLine& line) {
    // One filled cell is enough: an empty code with the name "Pain" sends the focus to the
    // quantity, while two empty cells send it to the code.
    if (!line.articleCodeBuffer.text().isEmpty() || !line.articleNameBuffer.text().isEmpty())
        line.quantityFocus().requestFocus();
    else
        line.articleCodeFocus().requestFocus();
}
