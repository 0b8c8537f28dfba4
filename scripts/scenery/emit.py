"""Writes a prefab in a compact, hand-editable layout: one object a block, one component a line."""
import json
def num(v):
    if isinstance(v, float):
        r = round(v, 3)
        return json.dumps(int(r)) if r == int(r) and abs(r) < 1e6 else json.dumps(r)
    return json.dumps(v)
def val(v):
    if isinstance(v, list): return '[' + ', '.join(val(x) for x in v) + ']'
    if isinstance(v, dict): return '{ ' + ', '.join(json.dumps(k) + ': ' + val(x) for k, x in v.items()) + ' }'
    if isinstance(v, (int, float)) and not isinstance(v, bool): return num(v)
    return json.dumps(v)
def obj(o, ind):
    pad = ' ' * ind
    keys = [k for k in o if k not in ('components', 'children')]
    lines = [pad + '{']
    head = ', '.join(json.dumps(k) + ': ' + val(o[k]) for k in keys)
    parts = []
    if head: parts.append(pad + '  ' + head)
    if o.get('components'):
        comps = [pad + '    ' + val(c) for c in o['components']]
        parts.append(pad + '  "components": [\n' + ',\n'.join(comps) + '\n' + pad + '  ]')
    if o.get('children'):
        kids = [obj(c, ind + 4) for c in o['children']]
        parts.append(pad + '  "children": [\n' + ',\n'.join(kids) + '\n' + pad + '  ]')
    return pad + '{\n' + ',\n'.join(parts) + '\n' + pad + '}'
def write(path, root):
    open(path, 'w').write(obj(root, 0) + '\n')
