#pragma once

#include "models/article.h"
#include "models/article_line.h"
#include "gui/services/search_with_picker.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class AppError;
class ControllerRegistry;
class QWidget;

// The article search of the invoice grid, from a line's code or name cell: a short pause, then
// the server's matches. No match tells the cashier and puts the focus back in the line's code
// cell; one match is fetched again by its id and fills the line while the focus goes on to the
// quantity; several open the article picker. The article put in a line is always the one
// fetched by its id, never the search's list entry.
//
// A search started while an earlier one is still waiting or on its way replaces it.
class ArticleSearch final : public SearchWithPicker {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDelay{200};
    static inline const QString noMatchText = QStringLiteral("Aucun article correspondant");

    // `pickerScreen` is the dialog controller's rule for search lists.
    ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                  QObject* parent = nullptr);

    void search(const QString& query, const ArticleLinePtr& line);

    // Where typing goes on after a choice: the quantity cell once the line shows an article
    // code or name, otherwise its article code cell.
    static void handleArticleChosen(ArticleLine& line);

    // Fetches `article` again by its id and puts what comes back in `line`: answered(true)
    // once it is there, answered(false) when the server knows it no more (the line stays as it
    // was), failed otherwise. Shared by a single match and the picker's choice.
    static void fillLine(ControllerRegistry& registry, QObject* context, const Article& article,
                         const ArticleLinePtr& line, std::function<void(bool found)> answered,
                         std::function<void(const AppError&)> failed);

private:
    void _send(const QString& query, const std::weak_ptr<ArticleLine>& line,
               const LatestSearch::StillCurrent& stillCurrent);
    void _onMatches(const std::vector<Article>& articles, const ArticleLinePtr& line);
    void _fetchAndFill(const Article& article, const ArticleLinePtr& line);
    void _openPicker(std::vector<Article> articles, const ArticleLinePtr& line);
};
