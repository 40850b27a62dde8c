#include "components/dialogs/article_dialog.h"

#include "api/api_service.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/number_text.h"
#include "services/snackbar_service.h"

namespace {

QStringList entryTexts(const std::vector<Article>& articles) {
    QStringList texts;
    for (const Article& article : articles)
        texts << ArticleDialog::entryText(article);
    return texts;
}

} // namespace

ArticleDialog::ArticleDialog(ControllerRegistry& registry, std::vector<Article> articles, ArticleLinePtr line,
                             QWidget* screen)
    : ListPickerDialog(QStringLiteral("Articles"), entryTexts(articles), screen), m_registry(registry),
      m_articles(std::move(articles)), m_line(std::move(line)), m_choice(registry) {}

QString ArticleDialog::entryText(const Article& article) { return article.code + QStringLiteral(" - ") + article.name; }

void ArticleDialog::_selectArticle(const Article& article) {
    if (!m_choice.start())
        return;
    const auto failed = [this](const AppError& error) {
        m_choice.finish();
        SnackBarService::showError(this, error);
        accept();
    };
    try {
        ApiService().getArticle(
            this, NumberText::parseInteger(article.id),
            [this, failed](std::optional<Article> fetched) {
                m_choice.finish();
                if (!fetched)
                    return; // no longer in the catalogue: another entry may be chosen
                try {
                    m_registry.get<TableController>().updateLine(*m_line, *fetched);
                } catch (const AppError& error) {
                    failed(error);
                    return;
                }
                accept();
            },
            failed);
    } catch (const AppError& error) {
        failed(error);
    }
}

void ArticleDialog::done(int result) {
    m_choice.finish();
    ListPickerDialog::done(result);
}
