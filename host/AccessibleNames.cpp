// Accessible names of the dialogs' controls; see AccessibleNames.h.
#include "host/AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace brevantor::host {
namespace {

// Marks the drop-down lists named here; only they get the interface below,
// so that a host's own drop-down lists keep Qt's.
constexpr const char* kNamedComboBox = "brevantorNamedComboBox";

// A drop-down list as Qt presents it on Linux: the current entry is its name
// and its value (AT-SPI carries the name, and Qt gives a drop-down list no
// value interface there), the label's name its description, the label its
// labelled-by relation (the buddy's, QAccessibleWidget::relations); the
// popup list is the one child; showing the popup is the default action.
class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // Without an entry the label's name is heard, as Qt does.
        if (kind == QAccessible::Name)
            return comboBox()->currentText().isEmpty() ? widget()->accessibleName() : comboBox()->currentText();
        if (kind == QAccessible::Value) return comboBox()->currentText();
        if (kind == QAccessible::Description) return widget()->accessibleName();
        return QAccessibleWidget::text(kind);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == comboBox()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = comboBox()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (comboBox()->view()->isVisible()) comboBox()->hidePopup();
            else comboBox()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboBoxFactory(const QString&, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    if (!box || !box->property(kNamedComboBox).toBool()) return nullptr;
    return new NamedComboBoxAccessible(box);
}

void setName(QWidget* control, const QString& name) {
    if (auto* box = qobject_cast<QComboBox*>(control)) {
        static const bool installed = [] {
            QAccessible::installFactory(namedComboBoxFactory);
            return true;
        }();
        (void)installed;
        box->setProperty(kNamedComboBox, true);
        // An interface Qt made for the list before it was named (a state
        // change announced while the form was built) gives way to this one.
        QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(box);
        if (existing && !dynamic_cast<NamedComboBoxAccessible*>(existing))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
        // The popup's selection follows the current entry: without it an
        // entry chosen with the arrow keys leaves the earlier one "selected"
        // for a screen reader. A change of entry is announced as a change
        // of the name.
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
            QAbstractItemView* view = box->view();
            if (view && view->selectionModel()) {
                const QModelIndex entry = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
                view->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
            }
            QAccessibleEvent changed(box, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        });
    }
    control->setAccessibleName(name);
}

}  // namespace

QString accessibleNameOf(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;  // "&&" stays one "&", "&O" becomes "O"
        name += text[i];
    }
    name = name.trimmed();
    while (name.endsWith(u'：') || name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

void nameByLabel(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    setName(control, accessibleNameOf(label->text()));
}

void nameByCaption(QWidget* control, const QString& caption) { setName(control, accessibleNameOf(caption)); }

void currentFollowsSelection(QListWidget* list) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty() && list->currentItem() != selected.front()) list->setCurrentItem(selected.front());
    });
}

}  // namespace brevantor::host
