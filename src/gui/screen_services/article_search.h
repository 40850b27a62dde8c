#pragma once

#include "gui/screen_services/search_with_picker.h"
#include "models/article.h"
#include "models/article_line.h"

#include <QObject>
#include <QString>
#include <vector>

class ControllerRegistry;

// The article search on screen (ArticleLookup searches): tells the cashier when no article
// matches, when no client is chosen or when the search failed, and opens the article picker
// when several match. After the picker, typing goes on in the line (Escape: its code cell).
class ArticleSearch final : public SearchWithPicker {
    Q_OBJECT
public:
    static inline const QString noMatchText = QStringLiteral("Aucun article correspondant");

    // `pickerScreen` is the dialog controller's rule for search lists.
    ArticleSearch(ControllerRegistry& registry, ScreenRule messageScreen, ScreenRule pickerScreen,
                  QObject* parent = nullptr);

private:
    void _openPicker(const std::vector<Article>& articles, const ArticleLinePtr& line);
};
