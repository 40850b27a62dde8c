#include "wrappers/custom_scaffold.h"

#include "components/dialogs/override_dialog.h"
#include "components/menu/menu_bar_keys.h"
#include "components/menu/my_menu_bar.h"
#include "controllers/app_controller.h"
#include "controllers/table_controller.h"
#include "core/controller_registry.h"
#include "core/date_service.h"
#include "gui/screen_controllers/dialog_controller.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "listeners/barcode_keyboard_listener.h"
#include "gui/screen_services/barcode_scan_service.h"
#include "gui/screen_services/invoice_dialogs_service.h"
#include "gui/screen_services/invoice_pending_service.h"
#include "ui_kit/bindings.h"
#include "ui_kit/elided_label.h"
#include "ui_kit/theme.h"
#include "ui_kit/window_keys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWindow>

// The logo lives in the gui library's resources, which a static library does not register
// by itself.
static void registerLogoResource() { Q_INIT_RESOURCE(resources); }

namespace {

constexpr int menuGap = 10;
constexpr int headerLeftMargin = 10;
constexpr int logoHeight = 50;
constexpr int progressBarHeight = 10;

bool isConsumedKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Delete:
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F10:
    case Qt::Key_F11:
        return true;
    default:
        return false;
    }
}

} // namespace

// The second attachment point of the window-wide keys: while the keyboard focus is outside
// the frame's content (nowhere, or on the window itself), the keys sent to the main window
// never pass through the frame, so they are taken where the window receives them. Watching
// the window object alone sees each key once, however far it then propagates.
class CustomScaffold::OutsideFocusKeys final : public QObject {
public:
    explicit OutsideFocusKeys(CustomScaffold& scaffold) : QObject(&scaffold), m_scaffold(scaffold) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (!watched->isWindowType() || watched != m_scaffold.window()->windowHandle())
            return false;
        if (!m_scaffold.isVisible())
            return false; // a page stacked over the main window has the keys

        const QWidget* focus = QApplication::focusWidget();
        if (focus && m_scaffold.isAncestorOf(focus))
            return false; // the frame's own key listener sees what its content leaves
        return m_scaffold.handleWindowKey(static_cast<const QKeyEvent&>(*event)) == KeyResult::Handled;
    }

private:
    CustomScaffold& m_scaffold;
};

CustomScaffold::CustomScaffold(ControllerRegistry& registry, DialogController& dialogs, QWidget* body,
                               QWidget* parent)
    : QWidget(parent), m_registry(registry), m_dialogs(dialogs), m_app(registry.get<AppController>()),
      m_invoiceCommands(_invoiceEntryCommands()) {
    setObjectName(QStringLiteral("customScaffold"));
    setAutoFillBackground(true);
    m_menuBar = new MyMenuBar(registry, dialogs, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_menuBar);
    column->addSpacing(menuGap);
    column->addWidget(_header(m_app));
    column->addWidget(body, 1);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("loadingBar"));
    m_progressBar->setRange(0, 0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(progressBarHeight);
    m_progressBar->setVisible(m_app.loading());
    connect(&m_app, &Observable::changed, this, &CustomScaffold::_followLoading);

    _installWindowKeys();
    m_barcodeListener = new BarcodeKeyboardListener([this](const QString& code) { _handleScannerCode(code); }, this);
    m_barcodeListener->setKeyGap(BarcodeKeyboardListener::configuredKeyGap(registry.env()));
}

InvoiceCommands CustomScaffold::_invoiceEntryCommands() {
    ControllerRegistry* registry = &m_registry;
    DialogController* dialogs = &m_dialogs;
    return InvoiceCommands{
        .showWaitingInvoiceDialog =
            [registry, dialogs] {
                registry->get<InvoiceDialogsService>().showWaitingInvoiceDialog(dialogs->mainWindow());
            },
        .showInvoiceCommentDialog =
            [registry] { registry->get<InvoiceDialogsService>().showInvoiceCommentDialog(); },
        .updateInvoicePendingAndShowPayment =
            [registry, dialogs](bool showPayment) {
                registry->get<InvoicePendingService>().updateInvoicePendingAndShowPayment(dialogs->mainWindow(),
                                                                                          showPayment);
            },
    };
}

CustomScaffold::~CustomScaffold() = default;

QString CustomScaffold::headerTitle(const AppController& app) {
    const auto& number = app.cashRegisterNumber();
    const auto& cashRegister = app.cashRegister();
    return QStringLiteral("Caisse Korvell n° ") + (number ? QString::number(*number) : QString()) +
           QStringLiteral(" - ") + (cashRegister ? cashRegister->employeeName : QString());
}

QString CustomScaffold::weekAndDate(const QDate& today) {
    return QStringLiteral("Semaine n° ") + QString::number(DateService::isoWeekNumber(today)) +
           QStringLiteral("  -  ") + DateService::getFormattedDate(today) + QStringLiteral("   - ");
}

QWidget* CustomScaffold::_header(AppController& app) {
    registerLogoResource();
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));

    // On a narrow window the title gives way first (cut with "…", whole in its tooltip): the
    // week and the date stay whole.
    m_title = new ElidedLabel(headerTitle(app), header);
    m_title->setObjectName(QStringLiteral("headerTitle"));
    Theme::setText(*m_title, Theme::headlinePixelSize);

    auto* logo = new QLabel(header);
    logo->setObjectName(QStringLiteral("logo"));
    // Read as PNG without guessing: a guessing reader first loads every image format plugin to
    // ask whether it reads the file (about 0.2 MB resident for the GIF, ICO and JPEG readers),
    // even when the format is named.
    QImageReader logoReader(QStringLiteral(":/logo.png"), "png");
    logoReader.setAutoDetectImageFormat(false);
    logo->setPixmap(QPixmap::fromImage(logoReader.read()).scaledToHeight(logoHeight, Qt::SmoothTransformation));

    m_weekAndDate = new QLabel(weekAndDate(QDate::currentDate()), header);
    m_weekAndDate->setObjectName(QStringLiteral("weekAndDate"));
    Theme::setText(*m_weekAndDate, Theme::titlePixelSize);

    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(headerLeftMargin, 0, 0, 0);
    row->addWidget(m_title);
    row->addStretch();
    row->addWidget(logo);
    row->addStretch();
    row->addWidget(m_weekAndDate);
    return header;
}

void CustomScaffold::_followLoading() {
    // Compared with the bar's own flag, not isVisible(): while a page is stacked over the main
    // window the bar is not visible whatever its flag, and a flag left on would show a running
    // bar once the main window is back.
    if (m_progressBar->isHidden() == m_app.loading())
        m_progressBar->setVisible(m_app.loading());
    m_progressBar->raise();
}

void CustomScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_progressBar->setGeometry(0, 0, width(), progressBarHeight);
    m_progressBar->raise();
}

void CustomScaffold::_installWindowKeys() {
    // First attachment point: key presses that nothing inside the frame consumed propagate up
    // to the frame itself.
    m_keyListener = std::make_unique<FocusHandle>();
    m_keyListener->setKeyHandler([this](const QKeyEvent& event) { return handleWindowKey(event); });
    bindFocus(*m_keyListener, *this);
    new OutsideFocusKeys(*this);
    // The menu bar's keys are seen before everything else: the application's event filters run
    // the last installed first, so F10 reaches the bar before the rule above consumes it, and
    // Alt with a letter is taken before the focused input would type the letter.
    installWindowKeyHandler(*m_menuBar, [bar = m_menuBar](const QKeyEvent& event) { return bar->keys().handleKey(event); });
}

KeyResult CustomScaffold::handleWindowKey(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return KeyResult::Ignored;
    if (isConsumedKey(event.key()))
        return KeyResult::Handled;
    const std::function<void()> action = actionForKey(event.key());
    if (!action)
        return KeyResult::Ignored;
    action();
    return KeyResult::Handled;
}

std::function<void()> CustomScaffold::actionForKey(int key) {
    const InvoiceCommands& commands = m_invoiceCommands;
    const auto run = [](const std::function<void()>& command) {
        return [command] {
            if (command)
                command();
        };
    };
    const auto save = [&commands](bool showPayment) {
        return [command = commands.updateInvoicePendingAndShowPayment, showPayment] {
            if (command)
                command(showPayment);
        };
    };
    switch (key) {
    case Qt::Key_F1:
        return [this] { _resetInvoiceOnceConfirmed(); };
    case Qt::Key_F4:
        return run(commands.showWaitingInvoiceDialog);
    case Qt::Key_F6:
        return run(commands.showInvoiceCommentDialog);
    case Qt::Key_F9:
        return save(false);
    case Qt::Key_F12:
        return save(true);
    default:
        return {};
    }
}

void CustomScaffold::_resetInvoiceOnceConfirmed() {
    OverrideDialog::checkOverride(this, m_registry.get<TableController>(),
                                  OverrideDialog::resetQuestion, [app = &m_app](bool reset) {
                                      if (reset)
                                          app->resetInvoice();
                                  });
}

void CustomScaffold::_handleScannerCode(const QString& code) { BarcodeScanService(m_registry).addScannedArticle(this, code); }
