#pragma once

#include "components/dialogs/list_picker_dialog.h"
#include "models/article.h"
#include "models/article_line.h"

#include <vector>

class ControllerRegistry;

// "Articles": the picker opened when an article search finds several articles, one entry per
// article ("code - name"). Choosing one fetches it again by its id (the list only serves to
// choose): once it is there it fills the line and the picker closes accepted; when the server
// knows it no more the picker stays open; on a failure it shows the error and closes accepted,
// so typing goes on as after a choice. Escape closes it rejected.
class ArticleDialog final : public ListPickerDialog {
    Q_OBJECT
public:
    // Fetches the article again and puts it in the line; from the search that opened the picker.
    using FillLine = std::function<void(QObject* context, const Article& article, const ArticleLinePtr& line,
                                        Answered answered, Failed failed)>;

    ArticleDialog(ControllerRegistry& registry, std::vector<Article> articles, ArticleLinePtr line,
                  FillLine fillLine, QWidget* screen);

    static QString entryText(const Article& article);

protected:
    void chooseEntry(int index) override;

private:
    std::vector<Article> m_articles;
    ArticleLinePtr m_line;
    FillLine m_fillLine;
};
