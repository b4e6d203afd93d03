#pragma once

#include <QWidget>

class QFileSystemModel;
class QLabel;
class QTreeView;

namespace quillan {

// A folder tree with a label under it that shows the chosen folder; the label's path is the
// value the owner stores. Choosing a folder in the tree copies its path into the label.
class FolderPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderPicker)

public:
    // `model` lists the folders and may be shared by several pickers. The tree and the label
    // take the names `treeName` and `labelName`.
    FolderPicker(QFileSystemModel& model, const QString& treeName, const QString& labelName, QWidget* parent = nullptr);

    // Shows `path` in the label and opens the tree at it.
    void setFolder(const QString& path);
    QString folder() const;

private:
    void folderChosen();

    QFileSystemModel& m_model;
    QTreeView* m_tree = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace quillan
