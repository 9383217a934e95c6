/*
 * Copies a core node tree into Qt items in one forward pass. Each item is entered in a hash under
 * its key, where later nodes look up their parent, and carries that key so that IndexOfKey can
 * search for it.
 */
#include "app/main_window/node_tree_model.h"

#include <QHash>

namespace tavlen::app {

NodeTreeModel::NodeTreeModel(QObject* parent) : QStandardItemModel(parent) {}

void NodeTreeModel::Show(const shell::NodeTree& tree) {
    clear();
    const QIcon first = NodePicture(true);
    const QIcon second = NodePicture(false);
    QHash<QString, QStandardItem*> items;
    for (const auto& node : tree.nodes()) {
        auto* item = new QStandardItem(node.firstPicture ? first : second,
                                       QString::fromStdString(node.text));
        const QString key = QString::fromStdString(node.key);
        item->setData(key, kNodeKeyRole);
        item->setToolTip(item->text());
        item->setEditable(false);
        // Parents must come before their children in the tree. A parent key not met yet yields a
        // null pointer, and the item then goes to the top level.
        QStandardItem* parent = node.parentKey.empty()
                                    ? invisibleRootItem()
                                    : items.value(QString::fromStdString(node.parentKey));
        (parent ? parent : invisibleRootItem())->appendRow(item);
        items.insert(key, item);
    }
}

QModelIndex NodeTreeModel::IndexOfKey(const QString& key) const {
    const auto found =
        match(index(0, 0), kNodeKeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.front();
}

}  // namespace tavlen::app
