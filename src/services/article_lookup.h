#pragma once

#include "models/article.h"
#include "models/article_line.h"
#include "services/latest_search.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class AppError;
class ControllerRegistry;

// The article search of the invoice grid, from a line's code or name cell: a short pause, then
// the server's matches. No match puts the focus back in the line's code cell; one match is
// fetched again by its id and fills the line while the focus goes on to the quantity; several
// are handed over for the cashier to pick from. The article put in a line is always the one
// fetched by its id, never the search's list entry. A search started while an earlier one is
// still waiting or on its way replaces it.
//
// The progress bar shows from the moment the search is typed until its line is filled or the
// search ends otherwise; a line dropped meanwhile (a new invoice) ends it with nothing done.
// It sends the requests and tells the outcome by its signals; the screen shows them.
class ArticleLookup final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{200};

    using Answered = std::function<void(bool filled)>;
    using Failed = std::function<void(const AppError&)>;

    explicit ArticleLookup(ControllerRegistry& registry);

    // The pause before the request is sent; tests shorten it.
    void setDelay(std::chrono::milliseconds delay) { m_latest.setDelay(delay); }

    // Searches the articles matching `query` for `line`. Without a chosen client, nothing is
    // searched (clientMissing).
    void search(const QString& query, const ArticleLinePtr& line);

    // Fetches `article` again by its id and puts what comes back in `line`: answered(true) once
    // it is there, answered(false) when the server knows it no more or the line is gone (the
    // line stays as it was), failed otherwise. The single match and the picker's choice go
    // through it; answers are dropped once `context` is gone.
    void fillLine(QObject* context, const Article& article, const ArticleLinePtr& line, Answered answered,
                  Failed failed);

    // Where typing goes on after a choice: the quantity cell once the line shows an article
    // code or name, otherwise its article code cell.
    static void continueAfterChoice(ArticleLine& line);

Q_SIGNALS:
    void clientMissing();
    void noMatch();
    // Several articles match: the cashier picks the one for `line`.
    void severalFound(const std::vector<Article>& articles, const ArticleLinePtr& line);
    void failed(const AppError& error);

private:
    void _send(const QString& query, const std::weak_ptr<ArticleLine>& line,
               const LatestSearch::StillCurrent& stillCurrent);
    void _onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line,
                    const LatestSearch::StillCurrent& stillCurrent);
    void _fillSingleMatch(const Article& article, const ArticleLinePtr& line,
                          const LatestSearch::StillCurrent& stillCurrent);

    ControllerRegistry& m_registry;
    LatestSearch m_latest;
};
