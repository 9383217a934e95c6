/*
 * Gives tree nodes their icons from the application's style and sets up sideways scrolling for
 * long texts.
 */
#include "app/ui/node_pictures.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

namespace tavlen::app {

QIcon NodePicture(bool firstPicture) {
    return QApplication::style()->standardIcon(firstPicture ? QStyle::SP_DirIcon
                                                            : QStyle::SP_FileIcon);
}

void ShowFullNodeTexts(QTreeView& tree) {
    // A stretched last section would take the viewport's width instead of its contents' width.
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace tavlen::app
