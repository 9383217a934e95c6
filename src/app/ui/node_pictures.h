#pragma once
// The look of the paper trees' nodes, shared by the main window's trees and the practice tree.
#include <QIcon>

class QTreeView;

namespace tavlen::app {

// The picture of a node: the first for subjects and roots, the second for the others.
QIcon NodePicture(bool firstPicture);
// Lets a tree show long node texts in full: the column takes the width of its widest text and
// the tree scrolls sideways.
void ShowFullNodeTexts(QTreeView& tree);

}  // namespace tavlen::app
