// The contents tree of the help site, drawn from the records of "data.js": each record has the text
// (t), the page address below the page folder (u, when the item has a page), the class mark (hc), the
// icon number (i, 1 to 26) and the children (ch). The first level is open; deeper levels are drawn
// when they are first opened, so that large libraries load at once.
"use strict";

// Icon numbers: 1 project type, 2 module, 3 folder, then 4 + the kind of the outline item.
const siteTreeIcons = [
    null,
    ["◆", "#4a5fd0"], ["▣", "#c27c0e"], ["▤", "#8a8f98"],
    ["#", "#9aa0a6"], ["S", "#9aa0a6"], ["P", "#7b4fc9"],
    ["C", "#1f7a4d"], ["G", "#1f7a4d"], ["G", "#2e9c64"], ["C", "#1f7a4d"], ["C", "#2e9c64"],
    ["K", "#b35c00"], ["k", "#b35c00"], ["V", "#0b6fa4"], ["P", "#0b6fa4"], ["v", "#0b6fa4"], ["a", "#0b6fa4"],
    ["M", "#a1306b"], ["S", "#a1306b"], ["R", "#6b4fa1"], ["W", "#6b4fa1"], ["E", "#c0392b"], ["e", "#c0392b"],
    ["O", "#a1306b"], ["F", "#a1306b"], ["T", "#a1306b"],
];

function makeSiteTreeIcon(number) {
    const icon = document.createElement("span");
    const look = siteTreeIcons[number] || siteTreeIcons[3];
    icon.className = "tree-icon";
    icon.textContent = look[0];
    icon.style.backgroundColor = look[1];
    return icon;
}

function drawSiteTreeList(parent, records, pageFolder, target, open) {
    const list = document.createElement("ul");
    list.className = "tree-list";
    for (const record of records) {
        const node = document.createElement("li");
        node.className = "tree-node";
        const row = document.createElement("div");
        row.className = "tree-row";
        const toggle = document.createElement("span");
        toggle.className = "tree-toggle";
        row.appendChild(toggle);
        row.appendChild(makeSiteTreeIcon(record.i));
        const label = document.createElement(record.u ? "a" : "span");
        label.className = record.hc ? "tree-link tree-class" : "tree-link";
        label.textContent = record.t;
        if (record.u) {
            label.href = pageFolder + "/" + record.u;
            label.target = target;
        }
        row.appendChild(label);
        node.appendChild(row);
        if (record.ch && record.ch.length) {
            toggle.textContent = open ? "▾" : "▸";
            let children = null;
            if (open) children = drawSiteTreeList(node, record.ch, pageFolder, target, false);
            toggle.addEventListener("click", () => {
                if (!children) {
                    children = drawSiteTreeList(node, record.ch, pageFolder, target, false);
                } else {
                    children.hidden = !children.hidden;
                }
                toggle.textContent = children.hidden ? "▸" : "▾";
            });
        }
        list.appendChild(node);
    }
    parent.appendChild(list);
    return list;
}

// Draws the records into the container; links open in the frame named target.
function drawSiteTree(container, records, pageFolder, target) {
    container.textContent = "";
    drawSiteTreeList(container, records, pageFolder, target, true);
}
