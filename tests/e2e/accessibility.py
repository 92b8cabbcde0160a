# SPDX-FileCopyrightText: 2026 Korrin
# SPDX-License-Identifier: MIT

"""What tests/e2e/accessibility reads through AT-SPI: the view's text and lines, the line the
reading position reaches after two Down keys, the find field and its notice that nothing was
found, the about box's link."""
import subprocess
import sys
import time

import pyatspi

pid = int(sys.argv[1])
app = None


def fail(message):
    print("FAIL: " + message)
    if app is not None:
        print("the tree:")
        dump(app)
    sys.exit(1)


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # a window being built answers with errors for a moment
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(what)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def search(root, predicate):
    return pyatspi.findDescendant(root, predicate, True)


def dump(node, depth=0):
    role = node.getRoleName()
    states = node.getState()
    extra = []
    if states.contains(pyatspi.STATE_FOCUSED):
        extra.append("focused")
    if states.contains(pyatspi.STATE_FOCUSABLE):
        extra.append("focusable")
    if states.contains(pyatspi.STATE_EDITABLE):
        extra.append("editable")
    try:
        text = node.queryText()
        extra.append("%d characters" % text.characterCount)
    except NotImplementedError:
        pass
    print("  %s%s \"%s\"%s" % ("  " * depth, role, node.name,
                               " (" + ", ".join(extra) + ")" if extra else ""))
    for child in node:
        if child is not None:
            dump(child, depth + 1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(names), check=True)


app = wait_for(application, "the program never appeared on the accessibility bus")
frame = wait_for(lambda: search(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME),
                 "no frame in the program's tree")
view = wait_for(lambda: search(frame, lambda n: n.name == "check.nfo"),
                "no object named after the file shown")
text = view.queryText()
wait_for(lambda: view.getState().contains(pyatspi.STATE_FOCUSED),
         "the view does not have the focus at start")
print("the tree at start:")
dump(app)

first = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
second = text.getTextAtOffset(len(first), pyatspi.TEXT_BOUNDARY_LINE_START)[0]
print("read: first line %r, second line %r" % (first, second))
if first != "Ostrane\n" or second != "╔══╗ first\n":
    fail("the view's first lines read %r %r" % (first, second))
if text.getText(0, 12) != "Ostrane\n╔══╗":
    fail("the view's text starts %r" % text.getText(0, 12))

keys("Down", "Down")
third = "║░▒║ third line\n"
caret_on_third = lambda: text.getTextAtOffset(text.caretOffset,
                                              pyatspi.TEXT_BOUNDARY_LINE_START)[0] == third
wait_for(caret_on_third, "two Down keys did not bring the reading position to the third line")
print("read after Down Down: caret at %d, line %r" % (
    text.caretOffset, text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]))

keys("ctrl+f")
field = wait_for(lambda: search(view, lambda n: n.name == "Rechercher"),
                 "Ctrl+F made no field named Rechercher under the view")
if field.getIndexInParent() != 0 or field.parent.name != "check.nfo":
    fail("the find field is child %d of \"%s\"" % (field.getIndexInParent(), field.parent.name))
wait_for(lambda: field.getState().contains(pyatspi.STATE_FOCUSED), "the find field has no focus")
print("read: the find field \"%s\", a %s, child %d of the view" % (
    field.name, field.getRoleName(), field.getIndexInParent()))
keys("t", "h", "i", "r", "d")
wait_for(lambda: text.getNSelections() == 1 and text.getSelection(0) == (24, 29),
         "typing \"third\" did not select it in the view")
keys("z", "z")
notice = wait_for(lambda: search(field, lambda n: n.getRole() == pyatspi.ROLE_NOTIFICATION
                                 and n.getState().contains(pyatspi.STATE_SHOWING)),
                  "\"thirdzz\" found nowhere showed no notification")
print("read: nothing found, a %s \"%s\"" % (notice.getRoleName(), notice.name))
print("the view with the find field open:")
dump(view)
keys("Escape")
wait_for(lambda: view.getState().contains(pyatspi.STATE_FOCUSED),
         "Escape did not give the focus back to the view")

keys("shift+F10")
time.sleep(0.5)
keys("a")
dialog = wait_for(lambda: search(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG
                                 and n.getState().contains(pyatspi.STATE_SHOWING)),
                  "Shift+F10 then A did not open the about box")
link = wait_for(lambda: search(dialog, lambda n: n.getRole() == pyatspi.ROLE_LINK),
                "the about box holds no link")
print("the about box:")
dump(dialog)
if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
    fail("the link cannot take the focus")
print("read: the about box's link \"%s\"" % link.name)
if "@" not in link.name:
    fail("the link is named \"%s\", not an address" % link.name)
keys("Return")
wait_for(lambda: view.getState().contains(pyatspi.STATE_FOCUSED),
         "the view does not have the focus again after the about box")
keys("shift+F10")
time.sleep(0.5)
keys("q")
print("ok: the view's lines, the line after Down Down, the find field and its notice, the about"
      " box's link")
