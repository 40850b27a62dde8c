#pragma once

#include "components/dialogs/choice_in_flight.h"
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
class ArticleDialog : public ListPickerDialog {
    Q_OBJECT
public:
    ArticleDialog(ControllerRegistry& registry, std::vector<Article> articles, ArticleLinePtr line,
                  QWidget* screen);

    static QString entryText(const Article& article);

    void _selectArticle(const Article& article);

    void done(int result) override;

protected:
    void chooseEntry(int index) override { _selectArticle(m_articles[std::size_t(index)]); }

private:
    ControllerRegistry& m_registry;
    std::vector<Article> m_articles;
    ArticleLinePtr m_line;
    ChoiceInFlight m_choice;
};
