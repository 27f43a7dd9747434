// The file list's drag and drop: its own files and folders are dragged by name onto a folder row
// or the parent entry; files from other programs may be dropped anywhere on it. The list only
// reports the drop; what it means is for the program to decide.

#include "ui/filelist/FileList.h"
#include "ui/filelist/FileListModel.h"

#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace quelltruhe {
namespace {

// Marks a drag of the list's own rows, as opposed to the file URLs that other programs offer.
const QString ROWS_FORMAT = QStringLiteral("application/x-quelltruhe-rows");

// Names travel as raw bytes, not as text, so that a file name that is not valid UTF-8 still names
// the same file after the drop. decodeNames() reads them back in the same stream format.
QByteArray encodeNames(const QByteArrayList& names) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << names;
    return bytes;
}

std::vector<std::string> decodeNames(const QByteArray& bytes) {
    QByteArrayList names;
    QDataStream stream(bytes);
    stream >> names;
    std::vector<std::string> decoded;
    for (const QByteArray& name : names)
        decoded.push_back(name.toStdString());
    return decoded;
}

// URLs that are not local files, such as web links, are left out; a drag with nothing else gives
// an empty list, which acceptDrop() refuses.
std::vector<std::string> localFiles(const QMimeData& data) {
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

} // namespace

void FileList::startDrag(Qt::DropActions) {
    const int row = selectedIndex();
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, FileListModel::NameColumn);
    // The model's flags decide which rows may be dragged at all.
    if (!m_model->flags(index).testFlag(Qt::ItemIsDragEnabled))
        return;
    auto* mime = new QMimeData;
    mime->setData(ROWS_FORMAT, encodeNames({QByteArray::fromStdString(itemName(row))}));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(m_model->data(index, Qt::DecorationRole).value<QIcon>().pixmap(32));
    // Returns only when the drag has ended. The drag owns the mime data, and Qt deletes the drag
    // object itself.
    drag->exec(Qt::MoveAction);
}

bool FileList::acceptDrop(QDropEvent& event) {
    const QMimeData& mime = *event.mimeData();
    // The old frame goes first, so that each refusal below leaves no row marked.
    markDropRow(-1);
    // The drive overview is no folder that could receive files.
    if (m_folder.empty()) {
        event.ignore();
        return false;
    }
    if (event.source() == this && mime.hasFormat(ROWS_FORMAT)) {
        const QModelIndex at = indexAt(event.position().toPoint());
        const bool folderRow =
            at.isValid() && (m_model->entry(at.row()).kind == FileEntry::Kind::Folder ||
                             m_model->entry(at.row()).kind == FileEntry::Kind::Parent);
        const std::vector<std::string> names = decodeNames(mime.data(ROWS_FORMAT));
        // A folder cannot be moved into itself: dragging "sub" over the row "sub" is refused, over
        // ".." it is accepted.
        if (folderRow && std::find(names.begin(), names.end(), itemName(at.row())) == names.end()) {
            markDropRow(at.row());
            event.setDropAction(Qt::MoveAction);
            event.accept();
            return true;
        }
    } else if (event.source() == nullptr && !localFiles(mime).empty()) {
        // A null source means that the drag began in another program. Its files are copied and may
        // land on any spot, so no row is framed.
        event.setDropAction(Qt::CopyAction);
        event.accept();
        return true;
    }
    event.ignore();
    return false;
}

void FileList::dragEnterEvent(QDragEnterEvent* event) {
    // Entering anywhere is welcome; each move over a row decides whether a drop may land there.
    const QMimeData& mime = *event->mimeData();
    if (mime.hasFormat(ROWS_FORMAT) || mime.hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileList::dragMoveEvent(QDragMoveEvent* event) {
    acceptDrop(*event);
}

void FileList::dragLeaveEvent(QDragLeaveEvent* event) {
    markDropRow(-1);
    QTreeView::dragLeaveEvent(event);
}

void FileList::dropEvent(QDropEvent* event) {
    // Decided anew for the place of the drop itself.
    const bool accepted = acceptDrop(*event);
    // No leave event follows a drop, so the frame is removed here.
    markDropRow(-1);
    if (!accepted)
        return;
    const QMimeData& mime = *event->mimeData();
    if (event->source() == this) {
        // Valid without a check, because acceptDrop() takes the list's own rows only over a folder
        // or parent row at this same position.
        const QModelIndex at = indexAt(event->position().toPoint());
        emit rowsDropped(decodeNames(mime.data(ROWS_FORMAT)), itemName(at.row()));
    } else {
        emit filesDropped(localFiles(mime));
    }
}

void FileList::markDropRow(int row) {
    // Moves come in quick succession, mostly over the same row, and need no repaint then.
    if (row != m_dropRow) {
        m_dropRow = row;
        viewport()->update();
    }
}

void FileList::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    QTreeView::drawRow(painter, option, index);
    if (index.row() != m_dropRow)
        return;
    painter->save();
    painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
    // The pen is 2 pixels wide and centred on the outline, so the rectangle is drawn 1 pixel
    // inside the row: a row at y 40 and 20 high is framed from 40 to 60, without touching its
    // neighbours.
    painter->drawRect(QRect(0, option.rect.y(), viewport()->width(), option.rect.height())
                          .adjusted(1, 1, -1, -1));
    painter->restore();
}

} // namespace quelltruhe
