/*
 * Pairs a folder tree with a label that holds the chosen path. Moving the tree's current item
 * copies its path into the label. setFolder opens the tree at a given path, and folder() reads the
 * label back, so the label is the one place the value is kept.
 */
#include "folder_picker.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillan {

FolderPicker::FolderPicker(QFileSystemModel& model, const QString& treeName, const QString& labelName, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    m_tree = new QTreeView(this);
    m_tree->setObjectName(treeName);
    m_tree->setModel(&m_model);
    m_tree->setHeaderHidden(true);
    // Name only: size, kind and date say nothing about where recordings go.
    for (int column = 1; column < m_model.columnCount(); ++column) {
        m_tree->hideColumn(column);
    }
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderPicker::folderChosen);

    m_label = new QLabel(this);
    m_label->setObjectName(labelName);
    m_label->setFrameShape(QFrame::Panel);
    m_label->setFrameShadow(QFrame::Sunken);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_label->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_label);
}

void FolderPicker::setFolder(const QString& path)
{
    // Setting the current index fires folderChosen, which writes the model's form of the path. The
    // label is then overwritten with `path` as given, so even a path the model does not know is
    // kept.
    const QModelIndex index = m_model.index(path);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    m_label->setText(path);
}

QString FolderPicker::folder() const
{
    return m_label->text();
}

void FolderPicker::folderChosen()
{
    const QModelIndex index = m_tree->currentIndex();
    if (index.isValid()) {
        m_label->setText(m_model.filePath(index));
    }
}

} // namespace quillan
