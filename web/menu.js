// SPDX-License-Identifier: GPL-3.0-or-later
// The extras' menu as a page shows it: a labelled button and a popup of
// checkable items (the water's views one of a group, the rest switches),
// built from what the program hands over, each choice sent back to it. The
// keys are those of a desktop menu: arrows move, Enter or Space chooses,
// Escape closes.
window.sarvelMenu = function (menu, choose) {
  'use strict';
  // An element with its attributes (aria-* and role as such) and text.
  const make = (tag, attributes, text) => {
    const e = document.createElement(tag);
    for (const [key, value] of Object.entries(attributes)) {
      if (key.startsWith('aria-') || key === 'role') e.setAttribute(key, value);
      else e[key] = value;
    }
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const button = make('button', { type: 'button', id: 'menuButton', className: 'control',
                                  'aria-haspopup': 'menu', 'aria-expanded': 'false' },
                      menu.caption);
  Object.assign(button.style, { left: menu.left + 'px', top: menu.top + 'px',
                                width: menu.width + 'px', height: menu.height + 'px' });
  const popup = make('div', { id: 'extrasMenu', role: 'menu', 'aria-label': menu.caption,
                              hidden: true });
  const items = {};
  let group = null;
  for (const item of menu.items) {
    if (!group || group.getAttribute('aria-label') !== item.group) {
      group = popup.appendChild(make('div', { role: 'group', 'aria-label': item.group }));
      group.appendChild(make('div', { className: 'heading', 'aria-hidden': 'true' }, item.group));
    }
    const attributes = { id: item.name, tabIndex: -1, role: 'menuitem' };
    if (!item.action) {
      Object.assign(attributes, { role: item.toggle ? 'menuitemcheckbox' : 'menuitemradio',
                                  'aria-checked': 'false' });
    }
    const element = group.appendChild(make('div', attributes, item.caption));
    element.addEventListener('click', () => {
      if (element.getAttribute('aria-disabled') !== 'true') pick(item.name);
    });
    items[item.name] = element;
  }
  const list = () => Object.values(items);
  let returnTo = null;

  // At (x, y) of the form, which starts at the page's corner; kept on the
  // screen, as a desktop's menu is.
  function open(x, y) {
    returnTo = document.activeElement;
    popup.hidden = false;
    const room = (size, at, whole) => Math.max(0, Math.min(at, whole - size));
    Object.assign(popup.style, {
      left: room(popup.offsetWidth, x, window.scrollX + window.innerWidth) + 'px',
      top: room(popup.offsetHeight, y, window.scrollY + window.innerHeight) + 'px' });
    button.setAttribute('aria-expanded', 'true');
    (list().find((e) => e.getAttribute('aria-checked') === 'true') || list()[0]).focus();
  }
  function close() {
    if (popup.hidden) return;
    popup.hidden = true;
    button.setAttribute('aria-expanded', 'false');
    if (returnTo && returnTo.focus) returnTo.focus({ preventScroll: true });
  }
  function pick(name) {
    close();
    choose(name);
  }
  button.addEventListener('click', () => {
    if (!popup.hidden) return close();
    open(button.offsetLeft, button.offsetTop + button.offsetHeight);
  });
  popup.addEventListener('keydown', (event) => {
    const all = list();
    const at = all.indexOf(document.activeElement);
    const moves = { ArrowDown: 1, ArrowUp: -1, Home: -at, End: all.length - 1 - at };
    if (event.key in moves) {
      all[(at + moves[event.key] + all.length) % all.length].focus();
    } else if (event.key === 'Enter' || event.key === ' ') {
      if (at >= 0 && all[at].getAttribute('aria-disabled') !== 'true') pick(all[at].id);
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      close();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!popup.contains(event.target) && event.target !== button) close();
  }, true);
  return {
    button, popup, open,
    show(states, description) {
      for (const s of states) {
        const element = items[s.name];
        const group = element.parentElement;
        if (s.group !== undefined && group.getAttribute('aria-label') !== s.group) {
          group.setAttribute('aria-label', s.group);
          group.firstChild.textContent = s.group;
        }
        if (element.getAttribute('role') !== 'menuitem') {
          element.setAttribute('aria-checked', String(s.checked));
        }
        element.setAttribute('aria-disabled', String(!s.enabled));
        if (element.textContent !== s.caption) element.textContent = s.caption;
      }
      if (button.getAttribute('aria-description') !== description) {
        button.setAttribute('aria-description', description);
      }
    },
  };
};
