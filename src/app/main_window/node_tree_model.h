#pragma once
// Shows a NodeTree of the core in a Qt item view: one item per node, in the order added, the
// node key in Qt::UserRole, the first or second picture as its icon, the text as its tooltip.
#include <QIcon>
#include <QStandardItemModel>

#include "shell/paper_tree/node_tree.h"

class QTreeView;

namespace tavlen::app {

inline constexpr int kNodeKeyRole = Qt::UserRole;

// The picture of a node: the first for subjects and roots, the second for the others.
QIcon NodePicture(bool firstPicture);
// Lets a tree show long node texts in full: the column takes the width of its widest text and
// the tree scrolls sideways.
void ShowFullNodeTexts(QTreeView& tree);

class NodeTreeModel : public QStandardItemModel {
  public:
    explicit NodeTreeModel(QObject* parent = nullptr);
    // Replaces every item with the nodes of the tree.
    void Show(const shell::NodeTree& tree);
    // The index of the node with that key; invalid when there is none.
    QModelIndex IndexOfKey(const QString& key) const;
};

}  // namespace tavlen::app
