/*
 * Builds the login screen and connects it to the login controller, which owns the typed texts, the
 * focus handles and the loading state. The constructor makes the card first, then the progress bar
 * and the update chip's place, and binds the keys last, when the button they press exists. Enter
 * walks through the inputs to the button, whose click starts the login; a failure comes back
 * through a callback and is shown as a message. Sizes follow the page on each resize.
 */
#include "pages/login_page.h"

#include "controllers/login_controller.h"
#include "core/controller_registry.h"
#include "gui/screen_services/snack_bar_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/theme.h"
#include "update/login_update_chip.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shares of the page, not of the card: on a page 1000 wide the card is 400 wide and each input
// 200, half the card.
constexpr double cardShare = 0.4;
constexpr double loginInputWidthShare = 0.2;
constexpr int loginProgressBarHeight = 10;

// True for the first press only, not for a release or the repeats of a held key.
bool isKeyDown(const QKeyEvent& event) { return event.type() == QEvent::KeyPress && !event.isAutoRepeat(); }

// Qt gives the main Enter key and the keypad's different codes; both count.
bool isEnter(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

} // namespace

LoginPage::LoginPage(ControllerRegistry& registry, QWidget* parent)
    : QWidget(parent), m_controller(registry.get<LoginController>()) {
    setObjectName(QStringLiteral("loginPage"));
    buildCard();

    m_progressBar = new QProgressBar(this);
    // With minimum and maximum both 0, Qt shows a moving busy bar instead of a percentage.
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(loginProgressBarHeight);
    // Sets the starting state, since the connection below only reacts to later changes.
    m_progressBar->setVisible(m_controller.loading());
    connect(&m_controller, &Observable::changed, m_progressBar,
            [this] { m_progressBar->setVisible(m_controller.loading()); });

    m_updateChipSlot = new QWidget(this);
    auto* chipLayout = new QHBoxLayout(m_updateChipSlot);
    // The top margin is 10 + 10 = 20, so the chip starts 10 pixels below the progress bar, which
    // lies over the same corner.
    chipLayout->setContentsMargins(10, loginProgressBarHeight + 10, 10, 10);
    // There may be no chip to show; its place then stays empty.
    if (QWidget* chip = createLoginUpdateChip(registry, this, m_updateChipSlot))
        chipLayout->addWidget(chip);

    // The card, the chip's place and the progress bar share one cell: the card stays centred
    // whatever the corner holds, and the bar lies over the top edge.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card, 0, 0, Qt::AlignCenter);
    layout->addWidget(m_updateChipSlot, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    // Aligned to the top only, so the bar still stretches over the full width.
    layout->addWidget(m_progressBar, 0, 0, Qt::AlignTop);

    // Must follow buildCard: the button's handler keeps a guarded pointer to m_loginButton and
    // would ignore every key if it were still null.
    bindKeys();
    m_controller.usernameFocus.requestFocus();
}

void LoginPage::buildCard() {
    // The card's border is painted by the program's style: a blurred shadow would be drawn again
    // on every repaint of the window and costs a tenth of the start-up.
    m_card = Theme::card(this);

    auto* version = new QLabel(QStringLiteral("Korvell v " KORVELL_VERSION), m_card);
    version->setAlignment(Qt::AlignCenter);

    m_username = new QLineEdit(m_card);
    m_username->setObjectName(QStringLiteral("usernameInput"));
    m_username->setPlaceholderText(QStringLiteral("Identifiant"));
    bindText(m_controller.usernameBuffer, *m_username);
    bindFocus(m_controller.usernameFocus, *m_username);

    m_password = new QLineEdit(m_card);
    m_password->setObjectName(QStringLiteral("passwordInput"));
    m_password->setPlaceholderText(QStringLiteral("Mot de passe"));
    m_password->setEchoMode(QLineEdit::Password);
    bindText(m_controller.passwordBuffer, *m_password);
    bindFocus(m_controller.passwordFocus, *m_password);

    m_loginButton = new QPushButton(QStringLiteral("Login"), m_card);
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // Leaves Enter to the handler set in bindKeys; an auto-default button would also click itself
    // on Enter.
    m_loginButton->setAutoDefault(false);
    bindFocus(m_controller.loginButtonFocus, *m_loginButton);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginPage::login);

    auto* column = new QVBoxLayout(m_card);
    column->setSpacing(16);
    column->addStretch();
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addWidget(m_username, 0, Qt::AlignHCenter);
    column->addWidget(m_password, 0, Qt::AlignHCenter);
    column->addWidget(m_loginButton, 0, Qt::AlignHCenter);
    column->addStretch();
}

void LoginPage::bindKeys() {
    // Captures the controller, not the page, so the handler does not depend on this screen's life.
    // Repeats are ignored: Enter held down in the user name moves to the password and stops there,
    // instead of running on to the button.
    auto nextFocusOnEnter = [controller = &m_controller](const QKeyEvent& event) {
        if (!isKeyDown(event) || !isEnter(event))
            return KeyResult::Ignored;
        controller->nextFocus();
        return KeyResult::Handled;
    };
    m_controller.usernameFocus.setKeyHandler(nextFocusOnEnter);
    m_controller.passwordFocus.setKeyHandler(nextFocusOnEnter);
    // The handle outlives this screen; a later login screen installs its own handler.
    m_controller.loginButtonFocus.setKeyHandler([button = QPointer(m_loginButton)](const QKeyEvent& event) {
        const bool press = isEnter(event) || event.key() == Qt::Key_Space;
        if (!press || !button)
            return KeyResult::Ignored;
        // Releases and repeats of these keys are swallowed too, so the button's own Space
        // handling never presses it a second time.
        if (isKeyDown(event))
            button->click();
        return KeyResult::Handled;
    });
}

void LoginPage::login() {
    // The guarded pointer turns null if the page is destroyed before the callback runs, where a
    // plain one would dangle.
    m_controller.login([page = QPointer<QWidget>(this)](const AppError& error) {
        SnackBarService::showError(page, error);
    });
}

// Relies on buildCard having created the card and inputs, which the constructor does before the
// page can be shown. Fixed sizes are used, so the layouts centre these widgets without stretching
// them; a width of 1366 gives a card of 546 and inputs of 273 after rounding.
void LoginPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_card->setFixedSize(qRound(width() * cardShare), qRound(height() * cardShare));
    const int inputWidth = qRound(width() * loginInputWidthShare);
    m_username->setFixedWidth(inputWidth);
    m_password->setFixedWidth(inputWidth);
}
