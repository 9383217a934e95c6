#pragma once
// Shows a NodeTree of the core in a Qt item view: one item per node, in the order added, the
// node key in Qt::UserRole, the first or second picture as its icon, the text as its tooltip.
#include <QStandardItemModel>

#include "app/ui/node_pictures.h"
#include "shell/paper_tree/node_tree.h"

namespace tavlen::app {

inline constexpr int kNodeKeyRole = Qt::UserRole;

class NodeTreeModel : public QStandardItemModel {
  public:
    explicit NodeTreeModel(QObject* parent = nullptr);
    // Replaces every item with the nodes of the tree.
    void Show(const shell::NodeTree& tree);
    // The index of the node with that key; invalid when there is none.
    QModelIndex IndexOfKey(const QString& key) const;
};

}  // namespace tavlen::app
