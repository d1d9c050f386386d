#!/usr/bin/python3
# regler_atspi.py NAME
#
# What the browser gives the desktop's accessibility bus for the slider
# named NAME (the tree the screen reader reads): one line,
# "valuetext=<its valuetext attribute> value=<its current value>".
import sys

import gi
gi.require_version('Atspi', '2.0')
from gi.repository import Atspi


def finde(obj, name, tiefe=0):
    if obj is None or tiefe > 60:
        return None
    try:
        if obj.get_role() == Atspi.Role.SLIDER and obj.get_name() == name:
            return obj
        n = obj.get_child_count()
    except Exception:
        return None
    for i in range(n):
        try:
            gefunden = finde(obj.get_child_at_index(i), name, tiefe + 1)
        except Exception:
            continue
        if gefunden is not None:
            return gefunden
    return None


desktop = Atspi.get_desktop(0)
for i in range(desktop.get_child_count()):
    regler = finde(desktop.get_child_at_index(i), sys.argv[1])
    if regler is not None:
        attribute = regler.get_attributes() or {}
        print('valuetext=%s value=%s' % (attribute.get('valuetext', ''), regler.get_current_value()))
        sys.exit(0)
print('no slider named %s' % sys.argv[1])
sys.exit(1)
