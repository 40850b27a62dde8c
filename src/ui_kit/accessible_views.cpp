/*
 * Gives assistive technology a tree of interfaces for widgets that paint their own content. Qt
 * hands paintedViewFactory a widget, which gets a table, rows or message bar interface; the parts
 * painted in a table or list become child interfaces, made on request and kept in
 * AccessibleChildren. These children hold positions, not texts or rectangles, and ask the widget's
 * PaintedTable or PaintedRows at each call, so a position may since have dropped out of range. The
 * functions at the end register the factory and send Qt the events for a shown message or changed
 * cells.
 */
#include "ui_kit/accessible_views.h"

#include "ui_kit/painted_views.h"
#include "ui_kit/snack_bar.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <unordered_map>

namespace {

// The painted rectangles are in the widget's coordinates, while Qt's accessibility calls work in
// screen coordinates. Only the corner is mapped; the size stays as it is.
QRect onScreen(const QWidget& widget, const QRect& rect) { return {widget.mapToGlobal(rect.topLeft()), rect.size()}; }

// The interfaces of an interface's children that are no object of their own, made when first
// asked for and kept by their index, registered with Qt (which gives them their ids) and
// deleted with their parent.
class AccessibleChildren final {
public:
    AccessibleChildren() = default;
    // A copy would hold the same ids, and its destructor would delete the same interfaces a second
    // time.
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren() {
        // Registered interfaces belong to Qt's cache, so they are deleted through their id, not
        // with delete. Deleting a row also destroys its own AccessibleChildren, and with it the
        // row's items.
        for (const auto& [index, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Gives the same interface, and so the same id, each time an index is asked for. make runs
    // only for a new index and must return an interface nothing else owns, since registering hands
    // it to Qt's cache. The index is not checked here: callers do that first. An entry stays when
    // the widget paints fewer rows, and serves again when the index comes back.
    template <typename Make> QAccessibleInterface* at(int index, Make make) {
        if (const auto found = m_ids.find(index); found != m_ids.end())
            return QAccessible::accessibleInterface(found->second);
        QAccessibleInterface* child = make();
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(child);
        m_ids.emplace(index, id);
        m_indexes.emplace(id, index);
        return child;
    }

    // Looks the child up by its id instead of walking the children, so no sibling is made just to
    // find a position. uniqueId takes a non-const pointer, hence the cast.
    int indexOf(const QAccessibleInterface* child) const {
        const auto found = m_indexes.find(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)));
        return found == m_indexes.end() ? -1 : found->second;
    }

private:
    std::unordered_map<int, QAccessible::Id> m_ids;
    std::unordered_map<QAccessible::Id, int> m_indexes;
};

// The first of `count` children whose rectangle holds the point, -1 for none.
template <typename Child> int childIndexAt(int count, const QPoint& point, Child child) {
    // Asking for a child makes it if need be, so a hit test creates the interfaces up to the one
    // hit. Callers pass the -1 of a miss on to their own child, whose range check turns it into
    // null.
    for (int index = 0; index < count; ++index) {
        if (QAccessibleInterface* each = child(index); each && each->rect().contains(point))
            return index;
    }
    return -1;
}

// A child interface with no object of its own: valid while its parent is, in its parent's window.
class PaintedChild : public QAccessibleInterface {
public:
    explicit PaintedChild(QAccessibleInterface& parent) : m_parent(parent) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_parent.window(); }
    QAccessibleInterface* parent() const override { return &m_parent; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // A plain reference is enough, as the parent's AccessibleChildren deletes this interface when
    // the parent is destroyed.
    QAccessibleInterface& m_parent;
};

class PaintedRowsAccessible;

// A text or button of a painted row; a button can be pressed.
class PaintedItemAccessible final : public PaintedChild, public QAccessibleActionInterface {
public:
    PaintedItemAccessible(QAccessibleInterface& row, const QWidget& widget, std::function<PaintedRow()> rowOf, int index)
        : PaintedChild(row), m_widget(widget), m_rowOf(std::move(rowOf)), m_index(index) {}

    // The row is checked before m_rowOf asks for it: when a list shrinks from 5 rows to 3, an item
    // of row 4 stops at the parent's check.
    bool isValid() const override { return m_parent.isValid() && m_index < int(m_rowOf().items.size()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text text) const override { return text == QAccessible::Name ? item().name : QString(); }
    QRect rect() const override { return onScreen(m_widget, item().rect); }
    QAccessible::Role role() const override { return item().role; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !m_widget.isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The action interface is a second base class, with an address of its own inside the
        // object. The static_cast gives that address, which the conversion to void* would
        // otherwise lose. An item without a press offers no action interface at all.
        return type == QAccessible::ActionInterface && item().press ? static_cast<QAccessibleActionInterface*>(this)
                                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return item().press ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& action) override {
        if (action != pressAction())
            return;
        // The item is a local copy, so its press function stays alive even when pressing changes
        // the painted rows. It is asked for afresh, as the row may have changed since actionNames
        // was read.
        if (const PaintedItem pressed = item(); pressed.press)
            pressed.press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // An index past the end gives a default PaintedItem instead of reading beyond the row: with 2
    // items left, index 2 fails the test.
    PaintedItem item() const {
        PaintedRow row = m_rowOf();
        return m_index < int(row.items.size()) ? std::move(row.items[std::size_t(m_index)]) : PaintedItem{};
    }

    const QWidget& m_widget;
    // Asks for the row anew at each call, so names, rectangles and presses are those of the row as
    // it is now.
    std::function<PaintedRow()> m_rowOf;
    int m_index;
};

// A row of a painted list, its texts and buttons as children.
class PaintedRowAccessible final : public PaintedChild {
public:
    PaintedRowAccessible(QAccessibleInterface& list, const QWidget& widget, const PaintedRows& rows, int index)
        : PaintedChild(list), m_widget(widget), m_rows(rows), m_index(index) {}

    // The interface stands for a position, not for a certain row: once a row is inserted at the
    // top, index 2 describes what was at index 1 before.
    bool isValid() const override { return m_parent.isValid() && m_index < m_rows.paintedRowCount(); }
    int childCount() const override { return isValid() ? int(row().items.size()) : 0; }
    QAccessibleInterface* child(int index) const override {
        // Checked before the store is asked, so that no interface is made for an item that is not
        // there.
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_children.at(index, [this, index] {
            // Qt declares child as const, but an item needs its parent non-const. The item may
            // keep self in its function because this row deletes its items when it is destroyed.
            auto* self = const_cast<PaintedRowAccessible*>(this);
            return new PaintedItemAccessible(*self, m_widget, [self] { return self->row(); }, index);
        });
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_children.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(childIndexAt(childCount(), {x, y}, [this](int index) { return child(index); }));
    }
    QString text(QAccessible::Text text) const override {
        return text == QAccessible::Name && isValid() ? row().name : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(m_widget, row().rect) : QRect(); }
    QAccessible::Role role() const override { return isValid() ? row().role : QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !m_widget.isVisible();
        state.focused = isValid() && row().focused;
        return state;
    }

private:
    // Does no range check of its own; the methods of this class test isValid before they call it.
    PaintedRow row() const { return m_rows.paintedRow(m_index); }

    const QWidget& m_widget;
    const PaintedRows& m_rows;
    int m_index;
    // Mutable because child is const in Qt's interface, yet adds to the store at the first asking.
    mutable AccessibleChildren m_children;
};

// A widget that paints rows: its rows are its children.
class PaintedRowsAccessible final : public QAccessibleWidget {
public:
    PaintedRowsAccessible(QWidget* widget, const PaintedRows& rows)
        : QAccessibleWidget(widget, rows.paintedRole()), m_rows(rows) {}

    int childCount() const override { return isValid() ? m_rows.paintedRowCount() : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        return m_children.at(index, [this, index] {
            return new PaintedRowAccessible(*const_cast<PaintedRowsAccessible*>(this), *widget(), m_rows, index);
        });
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_children.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override {
        return child(childIndexAt(childCount(), {x, y}, [this](int index) { return child(index); }));
    }

private:
    // The widget itself, seen as PaintedRows, so it lasts only as long as the widget does.
    // childCount tests isValid first, which turns false once the widget is gone.
    const PaintedRows& m_rows;
    mutable AccessibleChildren m_children;
};

class PaintedTableAccessible;

// A header cell (row -1) or a cell of a painted table.
class PaintedCellAccessible final : public PaintedChild, public QAccessibleTableCellInterface {
public:
    PaintedCellAccessible(PaintedTableAccessible& table, int row, int column);

    bool isValid() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text text) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return &m_parent; }

private:
    const PaintedTable& painted() const;

    int m_row;
    int m_column;
};

// A widget that paints a table: its children are the column titles, then the cells row by row,
// as Qt's own table views give theirs.
class PaintedTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    PaintedTableAccessible(QWidget* widget, const PaintedTable& table)
        : QAccessibleWidget(widget, QAccessible::Table), m_table(table) {}

    const PaintedTable& painted() const { return m_table; }
    const QWidget& paintingWidget() const { return *widget(); }

    // Other types go on to QAccessibleWidget, which has interfaces of its own to offer.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }
    // The titles count as one more row: 4 columns and 3 rows give 4 * (3 + 1) = 16 children, and a
    // table without rows still has its 4 titles.
    int childCount() const override { return isValid() ? columnCount() * (rowCount() + 1) : 0; }
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (index < 0 || index >= childCount())
            return nullptr;
        // With 4 columns, child 2 is a title (2 / 4 - 1 = -1), child 4 is the first cell and child
        // 9 is row 1, column 1. The division cannot meet zero columns, since childCount would then
        // be 0 and the check above would have returned. Children are kept by index, so this relies
        // on the number of columns staying the same.
        return m_children.at(index, [this, index, columns] {
            return new PaintedCellAccessible(*const_cast<PaintedTableAccessible*>(this), index / columns - 1,
                                             index % columns);
        });
    }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_children.indexOf(child); }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point(x, y);
        const int columns = columnCount();
        // Compares painted rectangles instead of going through childIndexAt, so only the cell that
        // is hit gets an interface. The search starts at the titles, row -1.
        for (int row = -1; row < rowCount(); ++row) {
            const QRect first = row < 0 ? m_table.columnTitleRect(0) : m_table.cellRect(row, 0);
            // Rows are taken to follow each other downwards, so the first one starting below the
            // point ends the search. With the titles at 0 and rows at 30 and 60, a point at 45
            // tries the titles and row 0, then stops.
            if (point.y() < widget()->mapToGlobal(first.topLeft()).y() || !isValid())
                break;
            for (int column = 0; column < columns; ++column) {
                const QRect area = row < 0 ? m_table.columnTitleRect(column) : m_table.cellRect(row, column);
                if (onScreen(*widget(), area).contains(point))
                    return child((row + 1) * columns + column);
            }
        }
        return nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Rows count from the first row of cells, so the titles cannot be reached here: row -1 gives
    // null. With 4 columns, row 1, column 1 is child (1 + 1) * 4 + 1 = 9, the reverse of the
    // division in child.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child((row + 1) * columnCount() + column);
    }
    QString columnDescription(int column) const override { return m_table.columnTitle(column); }
    // Numbered from 1 for the listener: row 0 reads as "1".
    QString rowDescription(int row) const override { return QString::number(row + 1); }
    int columnCount() const override { return m_table.paintedColumnCount(); }
    int rowCount() const override { return m_table.paintedRowCount(); }
    // Nothing of the grid is selected: the cashier types in one cell at a time.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The cells read the table when asked: none holds a text to bring up to date.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    const PaintedTable& m_table;
    mutable AccessibleChildren m_children;
};

// The cell's methods that need the table's class are defined from here on, where
// PaintedTableAccessible is complete.
PaintedCellAccessible::PaintedCellAccessible(PaintedTableAccessible& table, int row, int column)
    : PaintedChild(table), m_row(row), m_column(column) {}

const PaintedTable& PaintedCellAccessible::painted() const {
    // The cast holds because the constructor accepts no other parent than a
    // PaintedTableAccessible.
    return static_cast<const PaintedTableAccessible&>(m_parent).painted();
}

// A title, at row -1, is below any row count and so stays valid as long as the table is. A cell of
// row 3 stops being valid when the table shrinks to 3 rows.
bool PaintedCellAccessible::isValid() const { return m_parent.isValid() && m_row < painted().paintedRowCount(); }

QString PaintedCellAccessible::text(QAccessible::Text text) const {
    if (text != QAccessible::Name || !isValid())
        return {};
    return m_row < 0 ? painted().columnTitle(m_column) : painted().cellText(m_row, m_column);
}

QRect PaintedCellAccessible::rect() const {
    // A cell whose row is gone gives an empty rectangle, and the table is not asked about a row it
    // no longer has.
    if (!isValid())
        return {};
    const QWidget& widget = static_cast<const PaintedTableAccessible&>(m_parent).paintingWidget();
    return onScreen(widget, m_row < 0 ? painted().columnTitleRect(m_column) : painted().cellRect(m_row, m_column));
}

QAccessible::State PaintedCellAccessible::state() const {
    QAccessible::State state;
    // A title is read-only even above an editable column, so the row is tested before the column.
    state.editable = m_row >= 0 && painted().isEditableColumn(m_column);
    state.readOnly = !state.editable;
    return state;
}

QList<QAccessibleInterface*> PaintedCellAccessible::columnHeaderCells() const {
    if (m_row < 0)
        return {};
    // The titles are the table's first children, so the column number is also the child's index. A
    // title has no header of its own, hence the empty list above.
    return {m_parent.child(m_column)};
}

// The message bar: an alert whose name is the message on screen.
class SnackBarAccessible final : public QAccessibleWidget {
public:
    explicit SnackBarAccessible(SnackBar* bar) : QAccessibleWidget(bar, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text text) const override {
        // Read from the bar at each call, so the name follows the message. With no current
        // message, and for texts other than the name, QAccessibleWidget answers.
        const auto& current = static_cast<const SnackBar*>(widget())->current();
        return text == QAccessible::Name && current ? current->text : QAccessibleWidget::text(text);
    }
};

QAccessibleInterface* paintedViewFactory(const QString& className, QObject* object) {
    // Asked once per class from the object's own up to QObject: the first asking decides.
    auto* widget = qobject_cast<QWidget*>(object);
    // What follows depends on the object and not on className, so a later asking for a base class
    // would only repeat the same casts. Null leaves the object to other factories and to Qt's own
    // interfaces.
    if (!widget || className != QLatin1StringView(object->metaObject()->className()))
        return nullptr;
    // PaintedTable is a side base of the widget's class, which dynamic_cast can reach from a
    // QWidget. It is tried first, so a widget that is both a table and rows is given as a table.
    if (const auto* table = dynamic_cast<const PaintedTable*>(widget))
        return new PaintedTableAccessible(widget, *table);
    if (const auto* rows = dynamic_cast<const PaintedRows*>(widget))
        return new PaintedRowsAccessible(widget, *rows);
    if (auto* bar = qobject_cast<SnackBar*>(widget))
        return new SnackBarAccessible(bar);
    return nullptr;
}

} // namespace

namespace AccessibleViews {

void install() {
    // The initialiser of a static local runs once, even with calls from several threads, so
    // calling install again does nothing.
    static const bool installed = [] {
        QAccessible::installFactory(paintedViewFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void announce(QWidget& message) {
    // Without an assistive technology listening there is nobody to tell, so no event is built.
    if (!QAccessible::isActive())
        return;
    // The event can live on the stack because updateAccessibility delivers it before it returns.
    QAccessibleEvent shown(&message, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
}

void tableChanged(QWidget& table) {
    if (!QAccessible::isActive())
        return;
    // ModelReset concerns the whole table, so no range of rows or columns is set.
    QAccessibleTableModelChangeEvent reset(&table, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

} // namespace AccessibleViews
