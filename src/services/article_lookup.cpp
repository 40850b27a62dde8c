/*
 * Takes a query typed in a line through the pause of `m_latest`, the server's list and, for a
 * single match, a second request that fills the line. The line is held weakly while a request is
 * out, so a line dropped with its invoice is not kept alive by the search. A search that is still
 * current has to end in `m_latest.finish()` or in the handler made by `endingOnFailure`, while an
 * outdated one must leave `m_latest` alone because it now belongs to a newer search.
 */
#include "services/article_lookup.h"

#include "api/api_service.h"
#include "controllers/client_controller.h"
#include "controllers/table_controller.h"
#include "core/app_error.h"
#include "core/controller_registry.h"
#include "core/number_text.h"

// The AppController is taken first, so that it is created before this one and goes after it:
// the busy token must not outlive it.
ArticleLookup::ArticleLookup(ControllerRegistry& registry)
    : m_registry(registry), m_latest(defaultDelay, registry.get<AppController>(), this) {}

// The client is checked before `m_latest` is touched, so a refused search leaves an earlier one
// that is still waiting as it was.
void ArticleLookup::search(const QString& query, const ArticleLinePtr& line) {
    if (!m_registry.get<ClientController>().client()) {
        Q_EMIT clientMissing();
        return;
    }
    m_latest.start(
        [this, query, weakLine = std::weak_ptr<ArticleLine>(line)](
            const LatestSearch::StillCurrent& stillCurrent) { _send(query, weakLine, stillCurrent); });
}

void ArticleLookup::_send(const QString& query, const std::weak_ptr<ArticleLine>& weakLine,
                          const LatestSearch::StillCurrent& stillCurrent) {
    m_registry.get<ApiService>().getArticles(
        this, query,
        [this, weakLine, stillCurrent](std::vector<Article> articles) {
            // An outdated answer returns without finishing, since finishing here would end the
            // newer search.
            if (stillCurrent())
                _onMatches(articles, weakLine.lock(), stillCurrent);
        },
        m_latest.endingOnFailure(stillCurrent, [this](const AppError& error) { Q_EMIT failed(error); }));
}

void ArticleLookup::_onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line,
                               const LatestSearch::StillCurrent& stillCurrent) {
    // A single match whose line is gone falls through to the common ending below, which finishes
    // the search and emits nothing.
    if (line && articles.size() == 1) {
        _fillSingleMatch(articles.front(), line, stillCurrent);
        return;
    }
    m_latest.finish();
    if (!line)
        return; // dropped with its invoice meanwhile
    if (articles.empty()) {
        Q_EMIT noMatch();
        line->articleCodeFocus().requestFocus();
    } else {
        Q_EMIT severalFound(articles, line);
    }
}

void ArticleLookup::_fillSingleMatch(const Article& article, const ArticleLinePtr& line,
                                     const LatestSearch::StillCurrent& stillCurrent) {
    // Typing goes on at once; the search is over once the line is filled.
    const auto over = [this, stillCurrent] {
        // Another search may have started while the article was being fetched; only that one may
        // then finish.
        if (stillCurrent())
            m_latest.finish();
    };
    fillLine(
        this, article, line, [over](bool) { over(); },
        [this, over](const AppError& error) {
            over();
            Q_EMIT failed(error);
        });
    // Runs without waiting for the fetched article, so the cell is chosen from what the line holds
    // now, which may be just the text typed for the search.
    continueAfterChoice(*line);
}

void ArticleLookup::fillLine(QObject* context, const Article& article, const ArticleLinePtr& line,
                             Answered answered, Failed failed) {
    qint64 id = 0;
    try {
        // An id text that is not a number ends here through `failed`, before a request is sent and
        // before this method returns. Callers must therefore be ready for `failed` to run during
        // the call itself.
        id = NumberText::parseInteger(article.id);
    } catch (const AppError& error) {
        failed(error);
        return;
    }
    m_registry.get<ApiService>().getArticle(
        context, id,
        [this, weakLine = std::weak_ptr<ArticleLine>(line), answered = std::move(answered),
         failed](std::optional<Article> fetched) {
            const ArticleLinePtr line = weakLine.lock();
            if (!fetched || !line) {
                answered(false);
                return;
            }
            try {
                // This runs when the answer arrives, after the caller has returned, so an error
                // from the update has to be caught here and passed to `failed`. `answered(true)`
                // stays outside the try, so an error thrown by the callback is not taken for a
                // failed update.
                m_registry.get<TableController>().updateLine(*line, *fetched);
            } catch (const AppError& error) {
                failed(error);
                return;
            }
            answered(true);
        },
        failed);
}

void ArticleLookup::continueAfterChoice(ArticleLine& line) {
    if (!line.articleCodeBuffer.text().isEmpty() || !line.articleNameBuffer.text().isEmpty())
        line.quantityFocus().requestFocus();
    else
        line.articleCodeFocus().requestFocus();
}
