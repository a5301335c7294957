#pragma once

#include "controls/DBActions.h"
#include "data/TDataSource.h"

#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class TDataSource;
class TQuery;

enum class TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using ENavClick = std::function<void(QObject* sender, TNavigateBtn button)>;

// One button of the record navigator: flat or raised, with a one-pixel border of its own when both its
// flat and dark-background switches are on, and the navigator's focus rectangle.
class TNavButton : public QPushButton {
    Q_OBJECT
public:
    TNavButton(TNavigateBtn kind, QWidget* parent);
    TNavigateBtn Kind() const { return FKind; }
    bool DarkBackground = false;
    bool ShowsFocus = false; // the navigator has the focus and this is its focused button

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TNavigateBtn FKind;
    bool FHot = false;
};

// A row of ten buttons that moves through a data source's dataset and edits it: First, Prior, Next, Last,
// Insert, Delete, Edit, Post, Cancel, Refresh. Prior and Next repeat while held. Optional request events
// let the owner refuse an action; OnAfterFind follows every click of a move button.
class TDBNavigate : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigate(const QString& name, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSourceEdit(TDataSource* source);
    TDataSource* DataSourceEdit() const { return FDataSourceEdit; }
    void SetSeperateEdit(bool separate);
    bool SeperateEdit() const { return FSeperateEdit; }
    void SetVisibleButtons(const QSet<TNavigateBtn>& buttons);
    const QSet<TNavigateBtn>& VisibleButtons() const { return FVisible; }
    void SetFlat(bool flat);
    bool Flat() const { return FFlat; }
    void SetDarkBackground(bool dark);
    bool DarkBackground() const { return FDarkBackground; }
    void SetEnableEdit(bool enable);
    void SetEditOnly(bool editOnly);
    void SetRefreshEnable(bool enable);
    void SetHints(const QStringList& hints);
    void SetDataControl(QObject* control);

    bool ConfirmDelete = true;
    bool EnableRequests = false;
    ENavClick OnClick, OnAfterFind;
    TDBActionEvent OnRequestInsert, OnRequestPost, OnRequestDelete, OnRequestCancel, OnRequestRefresh;

    TNavButton* Button(TNavigateBtn kind) const { return FButtons[static_cast<int>(kind)]; }
    TNavigateBtn FocusedButton() const { return FFocused; }
    // Runs a button's action as a click does.
    void BtnClick(TNavigateBtn button);
    // Recomputes which buttons can be used.
    void UpdateEnabling();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TQuery* MoveDataSet() const;
    TQuery* EditDataSet() const;
    void Link(TDataSource* source);
    void Layout();
    void SetFocusedButton(TNavigateBtn button);
    bool Request(const TDBActionEvent& handler);

    std::array<TNavButton*, 10> FButtons{};
    QPointer<TDataSource> FDataSource, FDataSourceEdit;
    QPointer<QObject> FDataControl;
    QSet<TNavigateBtn> FVisible;
    bool FSeperateEdit = false;
    bool FFlat = false;
    bool FDarkBackground = true;
    bool FEnableEdit = true;
    bool FEditOnly = false;
    bool FRefreshEnable = false;
    bool FMovesHeld = false; // DataControl was just assigned: the move buttons wait for a data change
    TNavigateBtn FFocused = TNavigateBtn::nbFirst;
};
