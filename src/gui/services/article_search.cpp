#include "gui/services/article_search.h"

#include "api/api_service.h"
#include "components/dialogs/article_dialog.h"
#include "components/dialogs/article_needed_dialog.h"
#include "controllers/app_controller.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "gui/services/client_check.h"
#include "gui/services/snackbar_service.h"
#include "ui_kit/modal_dialog.h"

ArticleSearch::ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                             QObject* parent)
    : QObject(parent), m_registry(registry), m_messageScreen(std::move(messageScreen)),
      m_pickerScreen(std::move(pickerScreen)), m_latest(defaultDelay, this) {}

void ArticleSearch::search(const QString& query, const ArticleLinePtr& line) {
    if (!ClientCheck::chosenClientOrShowError(m_registry.get<ClientController>(), m_messageScreen()))
        return;
    _setLoading(true);
    m_latest.start(
        [this, query, weakLine = std::weak_ptr<ArticleLine>(line)](
            const LatestSearch::StillCurrent& stillCurrent) { _send(query, weakLine, stillCurrent); });
}

void ArticleSearch::_send(const QString& query, const std::weak_ptr<ArticleLine>& weakLine,
                          const LatestSearch::StillCurrent& stillCurrent) {
    const auto failed = [this, stillCurrent](const AppError& error) {
        if (!stillCurrent())
            return;
        _setLoading(false);
        SnackBarService::showError(m_messageScreen(), error);
    };
    m_registry.get<ApiService>().getArticles(
        this, query,
        [this, weakLine, stillCurrent](std::vector<Article> articles) {
            if (!stillCurrent())
                return;
            if (const ArticleLinePtr line = weakLine.lock())
                _onMatches(articles, line);
            else
                _setLoading(false); // the line was dropped with its invoice meanwhile
        },
        failed);
}

void ArticleSearch::_onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line) {
    _setLoading(false);
    if (articles.empty()) {
        SnackBarService::showNotice(m_messageScreen(), noMatchText);
        line->articleCodeFocus.requestFocus();
    } else if (articles.size() == 1) {
        _fetchAndFill(articles.front(), line);
        handleArticleChosen(*line);
    } else {
        _openPicker(articles, line);
    }
}

void ArticleSearch::fillLine(ControllerRegistry& registry, QObject* context, const Article& article,
                             const ArticleLinePtr& line, std::function<void(bool found)> answered,
                             std::function<void(const AppError&)> failed) {
    qint64 id = 0;
    try {
        id = NumberText::parseInteger(article.id);
    } catch (const AppError& error) {
        failed(error);
        return;
    }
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
        m_registry, this, article, line, [](bool) {},
        [this](const AppError& error) { SnackBarService::showError(m_messageScreen(), error); });
}

void ArticleSearch::_openPicker(std::vector<Article> articles, const ArticleLinePtr& line) {
    ControllerRegistry* registry = &m_registry;
    auto* picker = new ArticleDialog(
        m_registry, std::move(articles), line,
        [registry](QObject* context, const Article& article, const ArticleLinePtr& chosenFor,
                   ArticleDialog::Answered answered, ArticleDialog::Failed failed) {
            fillLine(*registry, context, article, chosenFor, std::move(answered), std::move(failed));
        },
        m_pickerScreen());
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
    if (!line.articleCodeBuffer.text().isEmpty() || !line.articleNameBuffer.text().isEmpty())
        line.quantityFocus.requestFocus();
    else
        line.articleCodeFocus.requestFocus();
}

void ArticleSearch::_setLoading(bool loading) {
    m_registry.get<AppController>().setLoading(loading);
}
