/*
 * Turns the found articles into picker entries and, on a choice, passes the picked article and the
 * shared line to the fill callback through the base class's fetch.
 */
#include "components/dialogs/article_dialog.h"

ArticleDialog::ArticleDialog(ControllerRegistry& registry, std::vector<Article> articles, ArticleLinePtr line,
                             FillLine fillLine, QWidget* screen)
    : ListPickerDialog(registry, QStringLiteral("Articles"), entryTexts(articles, &ArticleDialog::entryText), screen),
      m_articles(std::move(articles)), m_line(std::move(line)), m_fillLine(std::move(fillLine)) {}

QString ArticleDialog::entryText(const Article& article) {
    return article.code + QStringLiteral(" - ") + article.name;
}

void ArticleDialog::chooseEntry(int index) {
    // The index counts in m_articles, whose order the entries follow; the lambda below keeps its
    // own copy of the article.
    const Article& article = m_articles[std::size_t(index)];
    fetchChosenEntry(
        [this, article](QObject* context, Answered answered, Failed failed) {
            m_fillLine(context, article, m_line, std::move(answered), std::move(failed));
        },
        {.tellNotFound = false, .resultAfterFailure = QDialog::Accepted});
}
