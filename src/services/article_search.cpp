/*
 * Searches articles for an invoice line and shows the outcome itself, by messages, focus moves or
 * a picker. `search` turns the loading state on and waits; `_send` asks for the list, and
 * `_onMatches` turns loading off and branches on the number of matches. The DialogController
 * methods at the end are the way in: they create one search object on first use and share it
 * between calls.
 */
#include "services/article_search.h"

#include "api/api_service.h"
#include "components/dialogs/article_dialog.h"
#include "components/dialogs/article_needed_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/dialogs_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "services/client_check.h"
#include "services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

#include <QTimer>

// The two screens are kept as functions and asked at each use, so a message or picker goes to the
// screen that applies when the answer arrives, not to the one at the time of typing.
ArticleSearch::ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                             QObject* parent)
    : QObject(parent), m_registry(registry), m_messageScreen(std::move(messageScreen)),
      m_pickerScreen(std::move(pickerScreen)) {}

void ArticleSearch::search(const QString& query, const ArticleLinePtr& line) {
    if (!ClientCheck::isClientChosen(m_registry.get<ClientController>(), m_messageScreen()))
        return;
    // From here on, each way out has to turn loading off again: the failure handler, the dropped
    // line and `_onMatches` do so. The timer is tied to this object, so nothing is sent if it is
    // destroyed during the pause.
    _setLoading(true);
    QTimer::singleShot(m_delay, this, [this, query, weakLine = std::weak_ptr<ArticleLine>(line)] {
        _send(query, weakLine);
    });
}

void ArticleSearch::_send(const QString& query, const std::weak_ptr<ArticleLine>& weakLine) {
    // Serves both an error thrown while sending and a failure reported later by the request.
    const auto failed = [this](const AppError& error) {
        _setLoading(false);
        SnackBarService::showError(m_messageScreen(), error);
    };
    try {
        ApiService().getArticles(
            this, query,
            [this, weakLine](std::vector<Article> articles) {
                if (const ArticleLinePtr line = weakLine.lock())
                    _onMatches(articles, line);
                else
                    _setLoading(false); // the line was dropped with its invoice meanwhile
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ArticleSearch::_onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line) {
    // Loading goes off before the branches, so it is not left on behind an open picker, and the
    // second request for a single match runs without it.
    _setLoading(false);
    if (articles.empty()) {
        SnackBarService::showNotice(m_messageScreen(), noMatchText);
        line->articleCodeFocus.requestFocus();
    } else if (articles.size() == 1) {
        _fetchAndFill(articles.front(), line);
        // Does not wait for the article: the next cell depends on the code or name text the line
        // holds at this point.
        handleArticleChosen(*line);
    } else {
        _openPicker(articles, line);
    }
}

// Unlike `_send`, the callback shares ownership of the line, so there is still a line to update
// when the answer comes. Two try blocks are needed: the outer one covers reading the id and
// sending, and is already left when the answer runs the inner one.
void ArticleSearch::_fetchAndFill(const Article& article, const ArticleLinePtr& line) {
    const auto failed = [this](const AppError& error) { SnackBarService::showError(m_messageScreen(), error); };
    try {
        ApiService().getArticle(
            this, NumberText::parseInteger(article.id),
            [this, line, failed](std::optional<Article> fetched) {
                if (!fetched)
                    return; // gone from the catalogue: the line stays as it was
                try {
                    m_registry.get<TableController>().updateLine(*line, *fetched);
                } catch (const AppError& error) {
                    failed(error);
                }
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ArticleSearch::_openPicker(std::vector<Article> articles, const ArticleLinePtr& line) {
    auto* picker = new ArticleDialog(m_registry, std::move(articles), line, m_pickerScreen());
    // The picker may outlast this search object; the line is shared with it.
    connect(picker, &QDialog::finished, picker, [line](int result) {
        if (result == QDialog::Rejected)
            line->articleCodeFocus.requestFocus();
        else
            handleArticleChosen(*line);
    });
    ModalDialog::open(*picker);
}

void ArticleSearch::handleArticleChosen(ArticleLine& line) {
    // One text is enough: an empty code with the name "Vis" leads to the quantity cell, while two
    // empty texts lead back to the code cell.
    if (!line.articleCodeBuffer.text().isEmpty() || !line.articleNameBuffer.text().isEmpty())
        line.quantityFocus.requestFocus();
    else
        line.articleCodeFocus.requestFocus();
}

void ArticleSearch::_setLoading(bool loading) { m_registry.get<AppController>().setLoading(loading); }

// DialogController's article operations: the search lives beside the controller, as its child,
// and opens its picker by the controller's rule for search lists.
ArticleSearch& DialogController::articleSearch() {
    // The search is looked up by type among the direct children, so no member has to hold it. As a
    // child it is destroyed with the controller, which the two functions given to it below rely on
    // through `this`.
    if (auto* search = findChild<ArticleSearch*>(QString(), Qt::FindDirectChildrenOnly))
        return *search;
    return *new ArticleSearch(
        m_registry, [this] { return screenContext(); }, [this] { return _screenForSearch(); }, this);
}

void DialogController::showArticleDialog(const QString& query, const ArticleLinePtr& line) {
    articleSearch().search(query, line);
}

void DialogController::showArticleNeededDialog() { ModalDialog::open(*new ArticleNeededDialog(screenContext())); }

void DialogController::_handleArticleChosen(ArticleLine& line) { ArticleSearch::handleArticleChosen(line); }

// Climbs from `screen` through its parent widgets and returns the first controller found, so the
// nearest one wins. For a button in a panel in a window, it tries the button, the panel, then the
// window. Looking at direct children only keeps out a controller that belongs to another branch. A
// null `screen`, or a chain without a controller, gives null.
DialogController* DialogController::of(const QWidget* screen) {
    for (const QWidget* place = screen; place; place = place->parentWidget()) {
        if (auto* dialogs = place->findChild<DialogController*>(QString(), Qt::FindDirectChildrenOnly))
            return dialogs;
    }
    return nullptr;
}
